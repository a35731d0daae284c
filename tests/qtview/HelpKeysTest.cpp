// "Ajuda" in the Qt front end, driven by real key presses: F1 in the main
// window and in each dialog with keys of its own opens it over that window,
// and it lists every row of the window's shortcut table and every Alt letter
// of the window, as its widgets show them; Esc closes it and leaves the
// window as it was. Each help's screenshot is written under the build folder.
#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FocusedWidget.h"
#include "QtMainWindow.h"
#include "ScreenshotFile.h"
#include "batch/TFrmProgressoLote.h"
#include "persist/TFormConflitos.h"
#include "qtview/FormView.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "ui/Form.h"
#include "ui/HelpWindow.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

// The lines the help's list shows, "key | what it does".
std::vector<std::string> shownLines(qtview::FormView& help) {
  auto* table = qobject_cast<QTableView*>(help.widgetOf("gTeclas"));
  if (!table) return {};
  std::vector<std::string> lines;
  const QAbstractItemModel& rows = *table->model();
  for (int r = 0; r < rows.rowCount(); ++r)
    lines.push_back(rows.index(r, 0).data().toString().toStdString() + " | " +
                    rows.index(r, 1).data().toString().toStdString());
  return lines;
}

bool listed(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool listsKey(const std::vector<std::string>& lines, const std::string& keys) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(keys + " | "); });
}

// F1 on the focused widget of `window`: "Ajuda" comes up over it, shows
// every row of its table and each of its Alt letters, is photographed and
// closed with Esc; the window keeps its focus.
void checkHelpOf(qtview::FormView& window, const std::string& picture) {
  ui::Form& form = *window.form();
  ui::Control* focusBefore = form.focused();
  ASSERT_FALSE(form.shortcuts().empty()) << form.name() << " has a table of keys";
  std::vector<std::string> lines;
  std::string title;
  const bool opened = withModal(
      "FormAjuda",
      [&](qtview::FormView& help) {
        title = help.windowTitle().toStdString();
        lines = shownLines(help);
        EXPECT_TRUE(qtview::saveScreenshot(help, screenshot(picture).string()));
        QTest::keyClick(focusedWidgetOf(help), Qt::Key_Escape);
      },
      [&] { QTest::keyClick(focusedWidgetOf(window), Qt::Key_F1); });
  ASSERT_TRUE(opened) << "F1 opens the help in " << form.name();
  EXPECT_EQ(title, ui::HelpWindow::kCaption);
  for (const ui::Shortcut& row : form.shortcuts())
    EXPECT_TRUE(listed(lines, ui::keyText(row.key, row.shift) + " | " + row.does))
        << form.name() << ": " << ui::keyText(row.key, row.shift) << " " << row.does;
  std::set<char32_t> letters;
  for (const ui::Form::Mnemonic& m : form.mnemonics()) letters.insert(m.letter);
  for (char32_t letter : letters) {
    const std::string keys = std::string("Alt+") + static_cast<char>(std::toupper(static_cast<int>(letter)));
    EXPECT_TRUE(listsKey(lines, keys)) << form.name() << ": " << keys;
  }
  EXPECT_EQ(lines.size(), form.shortcuts().size() + letters.size()) << "nothing else is listed";
  EXPECT_TRUE(window.form() && window.form()->visible()) << "Esc closed the help, not the window";
  EXPECT_EQ(form.focused(), focusBefore);
}

using HelpKeys = testsupport::StoreTest;

TEST_F(HelpKeys, FOneInTheMainWindowListsItsKeys) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(demo::kWalkThrough);
  win.click("eNF");
  checkHelpOf(win.view(), "help-main-window.png");
  EXPECT_EQ(win.focused(), "eNF");
  EXPECT_EQ(win.text("lblCodigo"), std::to_string(demo::kWalkThrough) + " ") << "the product stays loaded";
  EXPECT_TRUE(win.dialogs().failures().empty());
}

// A dialog with keys of its own, and how the main window opens it.
struct DialogCase {
  const char* name;
  const char* form;
  bool loadFirst;
  std::function<void(QtMainWindow&)> open;
};

class DialogHelp : public testsupport::StoreTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogHelp, FOneInTheDialogListsItsKeysAndEscLeavesTheDialogOpen) {
  const DialogCase& c = GetParam();
  QtMainWindow win(stores, "ESTROVAL");
  if (c.loadFirst) win.load(demo::kWalkThrough);
  EXPECT_TRUE(withModal(
      c.form,
      [&](qtview::FormView& dialog) {
        checkHelpOf(dialog, std::string("help-") + c.name + ".png");
        dialog.form()->setModalResult(ui::modal::Cancel);
      },
      [&] { c.open(win); }))
      << c.form << " opens";
  EXPECT_TRUE(win.dialogs().failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogHelp,
    testing::Values(DialogCase{"ProductSearch", "FormPesquisa", false,
                               [](QtMainWindow& win) {
                                 win.click("eCodigo");
                                 win.key(Qt::Key_F2);
                               }},
                    DialogCase{"AllStores", "FormLojas", true, [](QtMainWindow& win) { win.key(Qt::Key_F7); }},
                    DialogCase{"History", "FormHistorico", true, [](QtMainWindow& win) { win.key(Qt::Key_F9); }},
                    DialogCase{"BatchList", "FrmLote", false, [](QtMainWindow& win) { win.click("Button5"); }},
                    DialogCase{"ColumnMap", "FormConfig", false,
                               [](QtMainWindow& win) {
                                 // From the batch list, as the import opens it.
                                 withModal(
                                     "FrmLote",
                                     [](qtview::FormView& list) {
                                       QtMainWindow::clickWidget(list.widgetOf("Button1"));
                                       list.form()->setModalResult(ui::modal::Cancel);
                                     },
                                     [&] { win.click("Button5"); });
                               }},
                    // The two windows of a run's end and its undo, opened as
                    // the batch run and F11 open them.
                    DialogCase{"UndoConflicts", "FormConflitos", false,
                               [](QtMainWindow&) {
                                 persist::TFormConflitos conflicts({}, "");
                                 conflicts.showModal();
                               }},
                    DialogCase{"BatchProgress", "FrmProgressoLote", false,
                               [](QtMainWindow& win) {
                                 batch::TFrmProgressoLote progress;
                                 // Closing the window asks whether to stop.
                                 win.dialogs().queue(ui::MsgButton::Yes);
                                 progress.showModal();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qtwindowtest
