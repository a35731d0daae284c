// Focus moves (exit, then enter; nested moves in order) and the tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"

namespace {

// A window laid out as:
//   a (tab 0), panel P (tab 1) holding p2 (tab 1), p1 (tab 0), pLabel,
//   b (tab 3), c (tab 2, created last), group box G (tab 4) holding g1.
struct FocusFixture : testing::Test {
  ui::Form form{"F"};
  // These references are initialised in the order of declaration, which is therefore the order of
  // creation. It differs from the tab order (p2 before p1, c last), so a test can tell the two
  // apart.
  ui::Edit& a = form.add<ui::Edit>("a");
  ui::Container& panel = form.add<ui::Container>("P", ui::ControlKind::Panel);
  ui::Edit& p2 = form.add<ui::Edit>("p2");
  ui::Edit& p1 = form.add<ui::Edit>("p1");
  ui::Label& pLabel = form.add<ui::Label>("pLabel");
  ui::Edit& b = form.add<ui::Edit>("b");
  ui::Container& group = form.add<ui::Container>("G", ui::ControlKind::GroupBox);
  ui::Edit& g1 = form.add<ui::Edit>("g1");
  ui::Edit& c = form.add<ui::Edit>("c");
  std::vector<std::string> log;

  void SetUp() override {
    a.setTabOrder(0);
    panel.setTabOrder(1);
    b.setTabOrder(3);
    c.setTabOrder(2);
    group.setTabOrder(4);
    // The casts give the braced list one element type; a mix of Edit* and Label* would not
    // compile.
    for (ui::Control* child : {static_cast<ui::Control*>(&p2), static_cast<ui::Control*>(&p1),
                               static_cast<ui::Control*>(&pLabel)})
      child->setParent(&panel);
    // Tab orders are compared among the children of one parent, so p1 may have 0 just as `a` does.
    p2.setTabOrder(1);
    p1.setTabOrder(0);
    pLabel.setTabOrder(2);
    g1.setParent(&group);
    // Covers the containers too, so the log shows P and G being entered and left. A test that
    // assigns its own onEnter or onExit replaces these and must log for itself.
    for (ui::Control* ctl : form.controls()) {
      ctl->onEnter = [this](ui::Control& s) { log.push_back("enter " + s.name()); };
      ctl->onExit = [this](ui::Control& s) { log.push_back("exit " + s.name()); };
    }
  }

  // Turns a possibly null control into text, so that tests can compare and print it.
  std::string name(ui::Control* ctl) const { return ctl ? ctl->name() : "none"; }
};

TEST_F(FocusFixture, TabSequenceWalksContainersInPlaceByTabOrder) {
  std::vector<std::string> names;
  for (ui::Control* ctl : form.tabSequence()) names.push_back(ctl->name());
  // A container comes right before its children. This is the whole walk, not the list of tab
  // stops: P, pLabel and G are in it, though nextTabStop passes over them.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "P", "p1", "p2", "pLabel", "c", "b", "G", "g1"}));
}

struct TabCase {
  const char* from;  // "" starts outside the sequence
  bool forward;
  const char* disable;  // a control made disabled, "" none
  const char* hide;     // a control made hidden
  const char* noTabStop;
  // The name of the control that nextTabStop should return.
  const char* expected;
};

// Adds the case to the fixture. WithParamInterface is used because FocusFixture already derives
// from testing::Test. Each case gets a newly built window, so a control disabled for one stays
// enabled for the next.
class TabOrder : public FocusFixture, public testing::WithParamInterface<TabCase> {};

TEST_P(TabOrder, NextTabStopSkipsWhatCannotTakeTheFocus) {
  const TabCase& t = GetParam();
  // Looks at the first character, so the strings may be empty but must not be null.
  if (*t.disable) form.control(t.disable).setEnabled(false);
  if (*t.hide) form.control(t.hide).setVisible(false);
  if (*t.noTabStop) form.control(t.noTabStop).setTabStop(false);
  ui::Control* from = *t.from ? &form.control(t.from) : nullptr;
  EXPECT_EQ(name(form.nextTabStop(from, t.forward)), t.expected);
}

// With P hidden, the search from `a` passes p1 and p2, which go with their panel, and stops at c.
// With G hidden, nothing is left after b, so it wraps to `a`. The lambda at the end names the
// cases by index, since gtest allows no free text in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabOrder,
    testing::Values(TabCase{"", true, "", "", "", "a"},           // from outside: the first
                    TabCase{"", false, "", "", "", "g1"},         // backwards from outside: the last
                    TabCase{"a", true, "", "", "", "p1"},         // into the panel, by its tab order
                    TabCase{"p1", true, "", "", "", "p2"},        //
                    TabCase{"p2", true, "", "", "", "c"},         // the label is no tab stop
                    TabCase{"c", true, "", "", "", "b"},          // tab order, not creation order
                    TabCase{"g1", true, "", "", "", "a"},         // wraps forward
                    TabCase{"a", false, "", "", "", "g1"},        // wraps backward
                    TabCase{"c", false, "", "", "", "p2"},        //
                    TabCase{"a", true, "p1", "", "", "p2"},       // disabled
                    TabCase{"a", true, "", "p1", "", "p2"},       // hidden
                    TabCase{"a", true, "", "", "p1", "p2"},       // not a tab stop
                    TabCase{"a", true, "P", "", "", "c"},         // disabled container
                    TabCase{"a", true, "", "P", "", "c"},         // hidden container
                    TabCase{"b", true, "", "G", "", "a"},         //
                    TabCase{"P", true, "", "", "", "p1"},         // from a container
                    TabCase{"pLabel", false, "", "", "", "p2"}),  // from a control off the sequence
    [](const testing::TestParamInfo<TabCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(FocusFixture, OnlyTabStopLeftIsFoundAgainFromItself) {
  for (ui::Control* ctl : form.controls())
    if (ctl != &b) ctl->setTabStop(false);
  // The search goes all the way round and may return to its start.
  EXPECT_EQ(form.nextTabStop(&b, true), &b);
  b.setEnabled(false);
  // With no stop left the search must end after one round with nullptr rather than run on.
  EXPECT_EQ(form.nextTabStop(&b, true), nullptr);
}

TEST_F(FocusFixture, MovingTheFocusExitsTheOldThenEntersTheNew) {
  a.setFocus();
  // Drops the entry for entering `a`, which only sets the scene.
  log.clear();
  c.setFocus();
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter c"}));
  EXPECT_EQ(form.focused(), &c);
  EXPECT_TRUE(c.focused());
  log.clear();
  c.setFocus();  // already there: nothing
  EXPECT_TRUE(log.empty());
}

TEST_F(FocusFixture, ContainersAreExitedAndEnteredOnTheWay) {
  p1.setFocus();
  log.clear();
  p2.setFocus();  // inside the same panel
  // Both edits share the panel, so P is neither left nor entered.
  EXPECT_EQ(log, (std::vector<std::string>{"exit p1", "enter p2"}));
  log.clear();
  g1.setFocus();
  // Exits run from the inside out, enters from the outside in.
  EXPECT_EQ(log, (std::vector<std::string>{"exit p2", "exit P", "enter G", "enter g1"}));
  log.clear();
  // Taking the focus away runs the exits, up through the container, and no enter.
  form.setFocus(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"exit g1", "exit G"}));
  EXPECT_EQ(form.focused(), nullptr);
}

TEST_F(FocusFixture, AMoveAskedForInAnExitHandlerRunsAfterTheRunningMove) {
  a.setFocus();
  a.onExit = [this](ui::Control&) {
    log.push_back("exit a");
    // Asked for during a running move, so it is put off: setFocus returns with the focus still on
    // `a`, as the next log entry shows.
    c.setFocus();
    log.push_back("exit a done, focus " + name(form.focused()));
  };
  log.clear();
  b.setFocus();
  // The running move is finished first, so b is entered and left again before c gets the focus.
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit a done, focus a", "enter b", "exit b", "enter c"}));
  EXPECT_EQ(form.focused(), &c);
}

TEST_F(FocusFixture, MovesAskedForInAnEnterHandlerRunInOrderAndTheLastWins) {
  a.setFocus();
  b.onEnter = [this](ui::Control&) {
    log.push_back("enter b");
    // Both moves are kept, not just the last: c is entered and exited on the way to g1.
    c.setFocus();
    g1.setFocus();
  };
  log.clear();
  b.setFocus();
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter b", "exit b", "enter c", "exit c", "enter G",
                                           "enter g1"}));
  EXPECT_EQ(form.focused(), &g1);
}

TEST_F(FocusFixture, AFailingExitHandlerKeepsTheFocus) {
  a.setFocus();
  a.onExit = [](ui::Control&) { throw std::runtime_error("invalid value"); };
  // The handler's exception comes out of setFocus, and the focus stays on the control that refused
  // to be left.
  EXPECT_THROW(b.setFocus(), std::runtime_error);
  EXPECT_EQ(form.focused(), &a);
  // Removed because the next move leaves `a` again and would throw once more.
  a.onExit = nullptr;
  b.setFocus();  // the form is not left stuck in the failed move
  EXPECT_EQ(form.focused(), &b);
}

TEST_F(FocusFixture, EnteringAnEditSelectsItsWholeText) {
  c.setText("12,50");
  // Puts a bare caret in the middle, so the five selected characters below can only come from
  // taking the focus.
  c.setSelection(2, 0);
  c.setFocus();
  EXPECT_EQ(c.selStart(), 0);
  EXPECT_EQ(c.selLength(), 5);
}

TEST_F(FocusFixture, CodeMayFocusAControlThatIsNoTabStop) {
  b.setTabStop(false);
  b.setEnabled(false);
  // Code is not held to the rules of the Tab key: b is disabled and no tab stop, and still gets
  // the focus.
  b.setFocus();
  EXPECT_EQ(form.focused(), &b);
}

TEST_F(FocusFixture, TabAndShiftTabWalkTheTabStops) {
  a.setFocus();
  form.pressKey(ui::Key::Tab);
  EXPECT_EQ(name(form.focused()), "p1");
  form.pressKey(ui::Key::Tab, {.shift = true});
  EXPECT_EQ(name(form.focused()), "a");
  form.pressKey(ui::Key::Tab, {.shift = true});
  EXPECT_EQ(name(form.focused()), "g1");
  // A typed tab character moves the focus as the Tab key does, here from the last stop round to
  // the first.
  form.typeChar(ui::kTabChar);
  EXPECT_EQ(name(form.focused()), "a");
}

TEST_F(FocusFixture, SelectNextFromNothingGoesToTheFirstOrTheLast) {
  // The second argument is the direction: backwards from nothing leads to the last stop, forwards
  // to the first.
  form.selectNext(nullptr, false);
  EXPECT_EQ(name(form.focused()), "g1");
  form.selectNext(nullptr, true);
  EXPECT_EQ(name(form.focused()), "a");
}

// Records what observers are told.
struct Recorder : ui::FormObserver {
  std::vector<std::string> events;
  void controlChanged(ui::Control& c) override { events.push_back("changed " + c.name()); }
  void focusChanged(ui::Control* c) override { events.push_back("focus " + (c ? c->name() : "none")); }
  void formChanged() override { events.push_back("form"); }
  void popupRequested(ui::PopupMenu& m, int x, int y) override {
    events.push_back("popup " + m.name() + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

TEST_F(FocusFixture, ObserversAreToldOfEveryChange) {
  Recorder r;
  form.addObserver(&r);
  // Were the recorder told twice, the seven changes below would give fourteen entries.
  form.addObserver(&r);  // once only
  b.setFocus();
  ASSERT_FALSE(r.events.empty());
  // Looks only at the last event, so other notices sent during the move do not matter.
  EXPECT_EQ(r.events.back(), "focus b");
  r.events.clear();
  c.setText("x");
  c.setEnabled(false);
  c.setVisible(false);
  c.setColor(ui::colors::ReadOnlyGrey);
  c.setReadOnly(true);
  c.setTabStop(false);
  c.setBold(true);
  c.setTabStop(false);  // no change: not told
  // Round brackets make seven copies of the text, one for each setter that changed something. The
  // second setTabStop(false) adds none.
  EXPECT_EQ(r.events, std::vector<std::string>(7, "changed c"));
  r.events.clear();
  form.setCaption("Prelvanto");
  EXPECT_EQ(r.events, std::vector<std::string>{"form"});
  form.removeObserver(&r);
  c.setText("y");
  // The one entry is "form" from setCaption: after its removal the recorder no longer hears of c.
  EXPECT_EQ(r.events.size(), 1u);
}

}  // namespace
