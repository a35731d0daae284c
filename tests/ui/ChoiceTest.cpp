// Check boxes, radio buttons, lists, buttons, labels and popup menus: which
// changes run which events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"

namespace {

// Drives the choice controls on a bare form and compares a log of handler calls with the exact
// order expected. Most tests add a control, hook its events to logAs, then change it as code would
// (setChecked, setText) or as a person would (click, select, pick), so the log shows which route
// ran which event. gtest builds a new fixture for each test, so form and log start empty. The last
// test puts an in-memory row source behind a grid, and that source may refuse an edit by throwing.
struct ChoiceFixture : testing::Test {
  ui::Form form{"F"};
  std::vector<std::string> log;

  // Builds a handler that appends `what` and the sender's name to the log. It keeps its own copy
  // of `what`, since callers pass temporaries, but reaches the log through the fixture, so it is
  // usable only while the fixture lives.
  ui::NotifyHandler logAs(const std::string& what) {
    return [this, what](ui::Control& c) { log.push_back(what + " " + c.name()); };
  }
};

TEST_F(ChoiceFixture, CheckingToANewValueRunsOnClickByCodeOrByAPerson) {
  auto& box = form.add<ui::CheckBox>("cb50000");
  box.onClick = logAs("click");
  box.setChecked(true);
  box.setChecked(true);  // no change: no click
  box.setChecked(false);
  // Leaves the box checked with no event, so the click below has to clear it.
  box.setCheckedSilently(true);
  box.click();  // a person's click toggles
  EXPECT_FALSE(box.checked());
  // Three entries from five calls: setChecked(true), setChecked(false) and the click. The repeated
  // and the silent set add none.
  EXPECT_EQ(log, (std::vector<std::string>{"click cb50000", "click cb50000", "click cb50000"}));
}

TEST_F(ChoiceFixture, APersonCannotClickADisabledOrHiddenBox) {
  auto& box = form.add<ui::CheckBox>("chFora");
  box.onClick = logAs("click");
  box.setEnabled(false);
  box.click();
  // Enabled again before it is hidden, so the second click is refused for being hidden and not for
  // being disabled.
  box.setEnabled(true);
  box.setVisible(false);
  box.click();
  EXPECT_FALSE(box.checked());
  EXPECT_TRUE(log.empty());
  box.setChecked(true);  // code still can
  // The box is still hidden, yet setChecked changes it and runs onClick: that is the single entry.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ChoiceFixture, RadioButtonsAreExclusiveAmongSiblingsOfTheSameParent) {
  auto& footer = form.add<ui::Container>("gbRodape", ui::ControlKind::GroupBox);
  auto& c1 = form.add<ui::RadioButton>("cBravon");
  auto& c2 = form.add<ui::RadioButton>("cKeldanor");
  auto& c3 = form.add<ui::RadioButton>("cDunavera");
  auto& outside = form.add<ui::RadioButton>("outside");
  // Exclusion goes by parent, so these three move into the group box while `outside` stays on the
  // form.
  for (ui::RadioButton* r : {&c1, &c2, &c3}) {
    r->setParent(&footer);
    r->onClick = logAs("click");
  }
  outside.onClick = logAs("click");
  // Checked first, so that exclusion reaching across the whole form would show up as `outside`
  // being cleared.
  outside.setChecked(true);
  c1.setChecked(true);
  // Clears c1 as a side effect, and c1 logs nothing for it: the log below has one click per button
  // that became checked.
  c2.click();
  EXPECT_FALSE(c1.checked());
  EXPECT_TRUE(c2.checked());
  EXPECT_FALSE(c3.checked());
  EXPECT_TRUE(outside.checked());
  c2.click();           // already checked: a radio button only checks
  c2.setChecked(false);  // unchecking runs no event
  EXPECT_EQ(log, (std::vector<std::string>{"click outside", "click cBravon", "click cKeldanor"}));
  c3.setCheckedSilently(true);
  // Setting silently skips the event but not the exclusion: c3 is still cleared.
  c1.setCheckedSilently(true);
  EXPECT_FALSE(c3.checked());
}

TEST_F(ChoiceFixture, SelectingInAListRunsOnChangeThenOnClick) {
  auto& list = form.add<ui::ComboBox>("eAutomatico");
  list.setItems({"SIM", "NAO"});
  list.onChange = logAs("change");
  list.onClick = logAs("click");
  // A filled list starts with nothing selected, -1: setItems does not pick the first item.
  EXPECT_EQ(list.itemIndex(), -1);
  EXPECT_EQ(list.text(), "");
  list.select(1);
  list.select(1);  // the same item: nothing
  EXPECT_TRUE(list.selectText("SIM"));
  EXPECT_FALSE(list.selectText("TALVEZ"));
  EXPECT_EQ(list.text(), "SIM");
  // Two pairs: select(1) moves from -1 to 1, and selectText("SIM") from 1 to 0. The unknown text
  // returns false and leaves SIM selected.
  EXPECT_EQ(log, (std::vector<std::string>{"change eAutomatico", "click eAutomatico", "change eAutomatico",
                                           "click eAutomatico"}));
}

TEST_F(ChoiceFixture, SettingUpAListByCodeRunsNoEvent) {
  auto& list = form.add<ui::ComboBox>("eFlagAbc");
  // Hooked before the items are set, so a stray event from any of the calls below would reach the
  // log.
  list.onChange = logAs("change");
  list.onClick = logAs("click");
  list.setItems({"", "A", "B"});
  list.setItemIndex(2);
  // Looks the text up among the items: "A" is at index 1, after the empty item at 0, so the
  // selection moves from 2 to 1.
  list.setText("A");
  EXPECT_EQ(list.itemIndex(), 1);
  list.setText("Z");  // not in the list: no selection
  EXPECT_EQ(list.itemIndex(), -1);
  list.setItemIndex(7);  // out of range: no selection
  EXPECT_EQ(list.itemIndex(), -1);
  EXPECT_TRUE(log.empty());
}

TEST_F(ChoiceFixture, AButtonClickRunsOnClickThenSetsTheModalResult) {
  auto& ok = form.add<ui::Button>("btOk");
  ok.setModalResult(ui::modal::Ok);
  // Logs the form's result as seen from inside the handler. It is still 0 there and Ok after the
  // click, so the handler runs before the result is set.
  ok.onClick = [&](ui::Control&) { log.push_back("click, result " + std::to_string(form.modalResult())); };
  ok.click();
  EXPECT_EQ(form.modalResult(), ui::modal::Ok);
  ok.setEnabled(false);
  ok.click();
  // The form's result was already Ok, so only the log can show that the disabled click did
  // nothing.
  EXPECT_EQ(log, std::vector<std::string>{"click, result 0"});
}

TEST_F(ChoiceFixture, ALabelClickRunsOnClickWhenEnabled) {
  auto& label = form.add<ui::Label>("lblCodigo");
  label.onClick = logAs("click");
  label.click();
  label.setEnabled(false);
  label.click();
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(label.canFocus());
}

TEST_F(ChoiceFixture, PickingAMenuItemRunsItsHandlerWithTheMenuAsSender) {
  auto& menu = form.add<ui::PopupMenu>("pmTabelas");
  menu.addItem({"miTodas", "TODAS", logAs("picked"), true, true});
  menu.addItem({"mi90", "90.000", logAs("picked 90 from"), true, true});
  // Differs from the other items in its first flag, and pick refuses it: it returns false and runs
  // no handler.
  menu.addItem({"miOff", "off", logAs("picked off"), false, true});
  EXPECT_TRUE(menu.pick("miTodas"));
  // pick accepts an item's caption as well as its name: "90.000" is the caption of mi90.
  EXPECT_TRUE(menu.pick("90.000"));
  EXPECT_FALSE(menu.pick("miOff"));
  EXPECT_FALSE(menu.pick("nothing"));
  EXPECT_EQ(log, (std::vector<std::string>{"picked pmTabelas", "picked 90 from pmTabelas"}));
}

// Keeps the last popup request as text and ignores the other notifications, so changes to controls
// cannot disturb `seen`.
struct PopupRecorder : ui::FormObserver {
  std::string seen;
  void controlChanged(ui::Control&) override {}
  void focusChanged(ui::Control*) override {}
  void formChanged() override {}
  void popupRequested(ui::PopupMenu& m, int x, int y) override {
    seen = m.name() + " at " + std::to_string(x) + "," + std::to_string(y);
  }
};

TEST_F(ChoiceFixture, APopupAsksTheFrontEndToShowTheMenu) {
  auto& menu = form.add<ui::PopupMenu>("pmTabelas");
  PopupRecorder r;
  form.addObserver(&r);
  menu.popup(10, 30);
  EXPECT_EQ(r.seen, "pmTabelas at 10,30");
  // The form was given the address of a local and outlives it, so the recorder must be taken off
  // before it goes out of scope.
  form.removeObserver(&r);
}

TEST_F(ChoiceFixture, ADatePickerTakesOnlyValidDates) {
  auto& d = form.add<ui::DatePicker>("eData");
  EXPECT_EQ(d.date(), platform::Date::today());
  d.setDate({2025, 12, 22});
  EXPECT_EQ(d.text(), "22/12/2025");
  // 31 February has the shape of a date but does not exist, and "nonsense" has not even the shape:
  // both leave the earlier date. Text is day/month/year, so 01/03/2024 below is 1 March.
  d.setText("31/02/2025");
  d.setText("nonsense");
  EXPECT_EQ(d.text(), "22/12/2025");
  d.setText("01/03/2024");
  EXPECT_EQ(d.date(), (platform::Date{2024, 3, 1}));
}

TEST_F(ChoiceFixture, AGridShowsAndHidesColumnsByField) {
  auto& grid = form.add<ui::DataGrid>("DBGrid1");
  grid.setColumns({{"Codigo", "Código", 64, true, true, ui::Align::Left},
                   {"Perc", "Perc", 40, true, true, ui::Align::Right},
                   {"ABC", "ABC", 45, false, true, ui::Align::Center},
                   {"ABC", "ABC", 45, false, true, ui::Align::Center}});
  EXPECT_TRUE(grid.setColumnVisible("Perc", false));
  EXPECT_FALSE(grid.column("Perc")->visible);
  // The result tells whether a column with that field was found.
  EXPECT_FALSE(grid.setColumnVisible("Nada", false));
  grid.setSelectedColumn(99);
  // 99 is past the end, so the selection is held at the last of the four columns, index 3.
  EXPECT_EQ(grid.selectedColumn(), 3);
  // This grid has no source, so it has no current row.
  EXPECT_EQ(grid.currentRow(), -1);
}

}  // namespace

namespace {

// Rows of cells in memory, as the batch list's table gives them.
struct Rows : ui::GridSource {
  // One inner vector per row, its cells in the order of `fields`: the ABC cell of row 1 is
  // cells[1][1], "A".
  std::vector<std::vector<std::string>> cells{{"1000001", "-"}, {"1000002", "A"}};
  std::vector<std::string> fields{"Codigo", "ABC"};
  int current = 0;
  // Finds a field's column index; an unknown field throws with its name.
  int col(const std::string& f) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i] == f) return static_cast<int>(i);
    throw std::runtime_error("no field " + f);
  }
  int rowCount() const override { return static_cast<int>(cells.size()); }
  int currentRow() const override { return current; }
  void setCurrentRow(int row) override { current = row; }
  std::string cellText(int row, const std::string& f) const override {
    // A negative row turns into a huge std::size_t, which at() rejects with std::out_of_range.
    return cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col(f)));
  }
  void setCellText(int row, const std::string& f, const std::string& text) override {
    // Checked before anything is stored, so a refused text leaves the cell as it was.
    if (text.size() > 1) throw std::runtime_error("too long");
    cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col(f))) = text;
  }
};

TEST(DataGrid, APersonsCellEditGoesToTheSourceUnlessReadOnly) {
  ui::Form form("TFrmLote");
  auto& grid = form.add<ui::DataGrid>("DBGrid1");
  Rows rows;
  grid.setSource(&rows);
  grid.setColumns({{"Codigo", "Código", 64, true, true, ui::Align::Left},
                   {"ABC", "ABC", 45, false, true, ui::Align::Center}});
  EXPECT_TRUE(grid.editCell(1, "ABC", "B"));
  EXPECT_EQ(grid.cellText(1, "ABC"), "B");
  // Editing a cell also makes its row the current one; the source started at row 0.
  EXPECT_EQ(grid.currentRow(), 1);
  EXPECT_FALSE(grid.editCell(0, "Codigo", "9"));  // a read-only column
  // Two characters make Rows throw, and editCell lets the exception through instead of returning
  // false.
  EXPECT_THROW(grid.editCell(0, "ABC", "XY"), std::runtime_error);
  grid.setReadOnly(true);
  EXPECT_FALSE(grid.editCell(0, "ABC", "C"));
  EXPECT_EQ(grid.cellText(0, "ABC"), "-");
}

}  // namespace
