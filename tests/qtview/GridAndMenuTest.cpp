// The data grid, the popup menu and the form's activation, driven as a
// person drives them.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "Typing.h"
#include "qtview/FormView.h"
#include "qtview/QtFrontEnd.h"
#include "qtview/Screenshot.h"
#include "ui/ExceptionHandler.h"
#include "ui/Form.h"

namespace qtview_test {
namespace {

// A batch list of two rows, as the grid's source: codes and prices.
class ListSource : public ui::GridSource {
 public:
  // The texts are stored as shown, with a decimal comma, and the tests read this list directly to
  // see what an edit has changed.
  std::vector<std::map<std::string, std::string>> rows{{{"Codigo", "1234567"}, {"Preco", "10,00"}},
                                                       {{"Codigo", "1310011"}, {"Preco", "20,00"}}};
  int current = 0;
  int rowCount() const override { return static_cast<int>(rows.size()); }
  int currentRow() const override { return current; }
  // Called when the grid's current row moves; the tests read "current" to see that a click got
  // here.
  void setCurrentRow(int row) override { current = row; }
  // Looks up with at(), so an unknown row or field throws instead of quietly adding an empty
  // entry.
  std::string cellText(int row, const std::string& field) const override { return rows.at(row).at(field); }
  void setCellText(int row, const std::string& field, const std::string& text) override {
    // Checked before the assignment, so a refused text leaves the row as it was. "25,50" passes,
    // as does an empty text; "abc" throws.
    if (text.find_first_not_of("0123456789,") != std::string::npos) throw std::runtime_error("'" + text + "' não é um valor válido");
    rows.at(row).at(field) = text;
  }
};

// The members declared below are created before the constructor's body runs, in the order written,
// so the body can already set up the controls they refer to. The menu's and the form's handlers
// hold "this", so the form must stay where it was made.
class ListForm : public ui::Form {
 public:
  ListForm() : ui::Form("FormLista") {
    setCaption("Lista");
    setGeometry({60, 60, 360, 200});
    grid.setGeometry({8, 8, 340, 120});
    grid.setColumns({{"Codigo", "Código", 90, true}, {"Preco", "Preço", 90, false}});
    grid.setSource(&source);
    eObs.setGeometry({8, 140, 200, 22});
    menu.addItem({"miLimpar", "Limpar", [this](ui::Control&) { picked.push_back("miLimpar"); }});
    menu.addItem({"miMarcar", "Marcar todos", [this](ui::Control&) { picked.push_back("miMarcar"); }});
    eObs.setPopupMenu(&menu);
    onActivate = [this](ui::Form&) { ++activations; };
  }
  ListSource source;
  ui::DataGrid& grid = add<ui::DataGrid>("gdLista");
  ui::Edit& eObs = add<ui::Edit>("eObs");
  ui::PopupMenu& menu = add<ui::PopupMenu>("pmLista");
  std::vector<std::string> picked;
  int activations = 0;
};

class GridAndMenuTest : public ::testing::Test {
 protected:
  // The front end must be in place before the form is shown, because showing the form is what
  // creates its view there.
  void SetUp() override { ui::setFrontEnd(&frontEnd); }
  void TearDown() override {
    // The order matters: the form goes while its front end is still set, the events this leaves
    // behind are processed, and only then is the front end taken away, before the fixture destroys
    // it.
    form.reset();
    QApplication::processEvents();
    ui::setFrontEnd(nullptr);
  }
  qtview::FormView& open() {
    form->show();
    qtview::FormView* view = frontEnd.viewOf(*form);
    // An ASSERT would not compile here, since it returns without a value and this method returns a
    // reference.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
    QTest::qWait(10);
    return *view;
  }
  QTableView* table() { return qobject_cast<QTableView*>(frontEnd.viewOf(*form)->widgetOf("gdLista")); }
  void clickCell(int row, int column) {
    QTableView* t = table();
    // visualRect answers in the viewport's coordinates, so the click is sent to the viewport and
    // not to the table around it.
    const QRect cell = t->visualRect(t->model()->index(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
  }

  qtview::QtFrontEnd frontEnd;
  std::unique_ptr<ListForm> form = std::make_unique<ListForm>();
};

TEST_F(GridAndMenuTest, TheGridShowsTheSourceAndAPersonsCellEditReachesIt) {
  qtview::FormView& view = open();
  QTableView* t = table();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->model()->rowCount(), 2);
  EXPECT_EQ(t->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Preço"));
  EXPECT_EQ(t->model()->index(1, 0).data().toString(), QStringLiteral("1310011"));

  clickCell(1, 1);
  // One click has to do three things: focus the grid in the model, move the source's current row
  // and set the grid's selected column.
  EXPECT_EQ(form->focused(), &form->grid);
  EXPECT_EQ(form->source.current, 1);
  EXPECT_EQ(form->grid.selectedColumn(), 1);
  QTest::keyClick(t, Qt::Key_F2);  // the cell's editor opens
  // Qt creates a cell's editor as a child of the viewport, and only while the cell is being
  // edited.
  QLineEdit* editor = t->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  typeKeys(editor, QStringLiteral("25,50"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(10);  // the editor hands its text over from the event loop
  EXPECT_EQ(form->source.rows[1]["Preco"], "25,50");
  EXPECT_EQ(t->model()->index(1, 1).data().toString(), QStringLiteral("25,50"));
  ASSERT_TRUE(qtview::saveScreenshot(view, PRELVANTO_SCREENSHOT_DIR "/qtview-grid.png"));
}

TEST_F(GridAndMenuTest, ABadCellTextGoesToTheExceptionHandlerAndTheCellKeepsItsValue) {
  std::vector<std::string> reported;
  // Without a handler of its own the test could not see the error: it is thrown in the source's
  // setCellText, while Qt is handing over the editor's text.
  ui::setExceptionHandler([&](const std::exception& e) { reported.push_back(e.what()); });
  open();
  QTableView* t = table();
  clickCell(0, 1);
  QTest::keyClick(t, Qt::Key_F2);
  QLineEdit* editor = t->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  typeKeys(editor, QStringLiteral("abc"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(10);  // the editor hands its text over from the event loop
  // Taken off while "reported" still exists, because the handler refers to that local list.
  ui::setExceptionHandler({});
  EXPECT_EQ(reported, (std::vector<std::string>{"'abc' não é um valor válido"}));
  EXPECT_EQ(form->source.rows[0]["Preco"], "10,00");
  // The view must go back to the source's value too, and not go on showing the refused "abc".
  EXPECT_EQ(t->model()->index(0, 1).data().toString(), QStringLiteral("10,00"));
}

TEST_F(GridAndMenuTest, ARightClickPopsUpTheControlsMenuAndThePickReachesTheModel) {
  qtview::FormView& view = open();
  QWidget* obs = view.widgetOf("eObs");
  ASSERT_NE(obs, nullptr);
  // Set before the event is sent, because the menu runs its own event loop and sendEvent comes
  // back only after the pick.
  QTimer::singleShot(20, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Marcar todos"));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10), obs->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(obs, &rightClick);
  EXPECT_EQ(form->picked, (std::vector<std::string>{"miMarcar"}));
}

TEST_F(GridAndMenuTest, TheFormIsActivatedAgainWhenAMessageBoxItShowedCloses) {
  open();
  EXPECT_EQ(form->activations, 1);
  EXPECT_TRUE(form->active());
  // The message box blocks the call below, so the key that closes it has to come from a timer set
  // beforehand.
  QTimer::singleShot(20, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Return);
  });
  ui::dialogs().information("Lista gravada");
  // The form's window becomes active again through events that arrive after the box has closed.
  QTest::qWait(20);
  // Exactly two: one from showing the form and one from the box closing. Opening the box must not
  // add another.
  EXPECT_EQ(form->activations, 2);
  EXPECT_TRUE(form->active());
}

}  // namespace
}  // namespace qtview_test
