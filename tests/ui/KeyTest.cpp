// A person's keys: key preview order, dropped and changed keys, and the
// key's own editing on the control that received it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"
#include "support/CaseName.h"

namespace {

struct KeyFixture : testing::Test {
  ui::Form form{"F"};
  // The references are filled by calls on form, so form has to stay declared before them: members
  // are built in the order of their declaration.
  ui::Edit& first = form.add<ui::Edit>("first");
  ui::Edit& second = form.add<ui::Edit>("second");
  std::vector<std::string> log;

  void SetUp() override {
    // The explicit tab orders make first the field before second, which the tests that move the
    // focus rely on.
    first.setTabOrder(0);
    second.setTabOrder(1);
    form.setKeyPreview(true);
    form.onKeyDown = [this](ui::Form&, ui::Key&, ui::Shift) { log.push_back("form down"); };
    // Characters are logged as their codes: '7' appears as 55 and Escape as 27.
    form.onKeyPress = [this](ui::Form&, char32_t& k) { log.push_back("form press " + std::to_string(k)); };
    // Only second gets control handlers, so a log entry from a control always means the focused
    // field.
    second.onKeyDown = [this](ui::Control&, ui::Key&, ui::Shift) { log.push_back("control down"); };
    second.onKeyPress = [this](ui::Control&, char32_t& k) { log.push_back("control press " + std::to_string(k)); };
    second.onChange = [this](ui::Control& c) { log.push_back("changed to " + c.text()); };
    second.setFocus();
  }
};

TEST_F(KeyFixture, ThePreviewRunsFirstThenTheControlThenItsEditing) {
  // One typed character runs two rounds, key-down and key-press, and in both the form comes before
  // the control. The text changes after the last handler.
  form.typeChar(U'7');
  EXPECT_EQ(log, (std::vector<std::string>{"form down", "control down", "form press 55", "control press 55",
                                           "changed to 7"}));
}

TEST_F(KeyFixture, WithoutKeyPreviewOnlyTheControlSeesTheKey) {
  form.setKeyPreview(false);
  form.typeChar(U'7');
  EXPECT_EQ(log, (std::vector<std::string>{"control down", "control press 55", "changed to 7"}));
}

TEST_F(KeyFixture, WithNothingFocusedTheFormReceivesTheKey) {
  form.setKeyPreview(false);
  // With no control to receive them, keys go to the form even though key preview is off. F5
  // produces no character and gives a key-down alone, while Escape gives both.
  form.setFocus(nullptr);
  form.pressKey(ui::Key::F5);
  form.pressKey(ui::Key::Escape);
  EXPECT_EQ(log, (std::vector<std::string>{"form down", "form down", "form press 27"}));
}

struct DropCase {
  const char* where;  // which handler drops the key
  std::vector<std::string> expected;
};

// KeyFixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DroppedKeys : public KeyFixture, public testing::WithParamInterface<DropCase> {};

TEST_P(DroppedKeys, ADroppedKeyGoesNoFurther) {
  // One handler is replaced by a dropping one that logs its bare name. The others stay as SetUp
  // left them, which is why the last case expects "form press 55" but plain "control press".
  const std::string where = GetParam().where;
  if (where == "form down")
    form.onKeyDown = [this](ui::Form&, ui::Key& k, ui::Shift) { log.push_back("form down"), k = ui::Key::None; };
  if (where == "control down")
    second.onKeyDown = [this](ui::Control&, ui::Key& k, ui::Shift) { log.push_back("control down"), k = ui::Key::None; };
  if (where == "form press")
    form.onKeyPress = [this](ui::Form&, char32_t& k) { log.push_back("form press"), k = 0; };
  if (where == "control press")
    second.onKeyPress = [this](ui::Control&, char32_t& k) { log.push_back("control press"), k = 0; };
  form.typeChar(U'7');
  EXPECT_EQ(log, GetParam().expected);
  // Wherever the key was dropped, the field must not have received the character.
  EXPECT_EQ(second.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DroppedKeys,
    testing::Values(DropCase{"form down", {"form down"}}, DropCase{"control down", {"form down", "control down"}},
                    DropCase{"form press", {"form down", "control down", "form press"}},
                    DropCase{"control press", {"form down", "control down", "form press 55", "control press"}}),
                         [](const auto& info) { return testsupport::caseName(info.param.where); });

TEST_F(KeyFixture, AHandlerMayChangeTheKey) {
  second.onKeyPress = [](ui::Control&, char32_t& k) {
    // The key is passed by reference, and the field inserts what the handler leaves in it: 1.5 is
    // typed as 1,5.
    if (k == U'.') k = U',';
  };
  form.typeText("1.5");
  EXPECT_EQ(second.text(), "1,5");
}

// The shared field key handler: Enter to the next field, Backspace to the
// previous one, the key itself left to the field.
void fieldKeys(ui::Control& sender, char32_t& key) {
  // The focus moves while the key is still being handled, before the field has done its own
  // editing.
  if (key == ui::kEnterChar) sender.form().selectNext(&sender, true);
  if (key == ui::kBackspaceChar) sender.form().selectNext(&sender, false);
}

TEST_F(KeyFixture, BackspaceStillDeletesInTheFieldItLeaves) {
  // The form's handlers are not needed here; an empty handler is simply not run.
  form.onKeyDown = nullptr;
  form.onKeyPress = nullptr;
  second.onKeyPress = fieldKeys;
  first.setText("0,00");
  second.setText("123");
  // Start 3 and length 0 put the caret at the end with nothing selected, so Backspace removes the
  // 3.
  second.setSelection(3, 0);
  // The handler moves the focus to first before the deletion happens. The deletion must still go
  // to second, the field that received the key; otherwise first would lose a character of 0,00.
  form.pressKey(ui::Key::Backspace);
  EXPECT_EQ(form.focused(), &first);
  EXPECT_EQ(second.text(), "12");
  EXPECT_EQ(first.text(), "0,00");
}

TEST_F(KeyFixture, EnterMovesOnAndTypesNothing) {
  second.onKeyPress = fieldKeys;
  second.setText("5");
  second.setSelection(1, 0);
  form.pressKey(ui::Key::Enter);
  EXPECT_EQ(form.focused(), &first);  // wraps
  EXPECT_EQ(second.text(), "5");
}

TEST_F(KeyFixture, AHandlerThatDropsTabKeepsTheFocus) {
  // Tab moves the focus after the key-down handlers have run, so clearing the key there cancels
  // the move.
  second.onKeyDown = [](ui::Control&, ui::Key& k, ui::Shift) {
    if (k == ui::Key::Tab) k = ui::Key::None;
  };
  form.pressKey(ui::Key::Tab);
  EXPECT_EQ(form.focused(), &second);
}

TEST(Keys, EnterOrSpaceOnAFocusedButtonClicksIt) {
  ui::Form form("F");
  auto& ok = form.add<ui::Button>("btOk");
  int clicks = 0;
  ok.onClick = [&](ui::Control&) { ++clicks; };
  ok.setFocus();
  // Enter gives the first click and the space the second; the x must add none.
  form.pressKey(ui::Key::Enter);
  form.typeChar(U' ');
  form.typeChar(U'x');
  EXPECT_EQ(clicks, 2);
}

TEST(Keys, SpaceOnAFocusedCheckBoxClicksIt) {
  ui::Form form("F");
  auto& box = form.add<ui::CheckBox>("chFora");
  box.setFocus();
  // The box starts unchecked, so a single click by the space leaves it checked.
  form.typeChar(U' ');
  EXPECT_TRUE(box.checked());
}

TEST(Keys, ArrowKeysChooseInAFocusedList) {
  ui::Form form("F");
  auto& list = form.add<ui::ComboBox>("eLojas");
  list.setItems({"BRAVON", "KELDANOR", "DUNAVERA"});
  int clicks = 0;
  list.onClick = [&](ui::Control&) { ++clicks; };
  list.setFocus();
  // Nothing is chosen at first, so the first Down lands on BRAVON and the second on KELDANOR.
  form.pressKey(ui::Key::Down);
  form.pressKey(ui::Key::Down);
  EXPECT_EQ(list.text(), "KELDANOR");
  form.pressKey(ui::Key::Up);
  form.pressKey(ui::Key::Up);
  EXPECT_EQ(list.itemIndex(), 0);
  // A letter jumps to the item that begins with it, in either case: d finds DUNAVERA. It counts as
  // the fourth click after two Downs and one Up.
  form.typeChar(U'd');
  EXPECT_EQ(list.text(), "DUNAVERA");
  EXPECT_EQ(clicks, 4);  // the second Up changed nothing
}

}  // namespace
