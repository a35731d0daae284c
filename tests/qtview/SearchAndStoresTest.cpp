// The product search of the code field and "Todas as lojas" in the Qt
// front end, driven by real key presses and mouse clicks on the real
// widgets: F2 and the button open the search, typing lists the products,
// Enter and a double click load one; F7 shows the thirteen stores and Esc
// closes it. Each window's screenshot is written under the build folder.
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FocusedWidget.h"
#include "QtMainWindow.h"
#include "ScreenshotFile.h"
#include "Typing.h"
#include "pricing/TFormLojas.h"
#include "qtview/FormView.h"
#include "qtview/Screenshot.h"
#include "ui/ExceptionHandler.h"
#include "schema/DemoCatalogue.h"
#include "workspace/TFormPesquisa.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

QString cell(QTableView& table, int row, int column) {
  return table.model()->index(row, column).data().toString();
}

using SearchAndStores = testsupport::StoreTest;

TEST_F(SearchAndStores, FTwoTypingAndEnterLoadTheProductChosenInTheList) {
  QtMainWindow win(stores, "ESTROVAL");
  win.click("eCodigo");
  EXPECT_TRUE(withModal(
      "FormPesquisa",
      [&](qtview::FormView& dialog) {
        ASSERT_EQ(dialog.form()->focused()->name(), "ePesquisa");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Pesquisar produto - ESTROVAL");
        qtview_test::typeKeys(focusedControlWidgetOf(dialog), QStringLiteral("kit relação"));
        auto* table = qobject_cast<QTableView*>(dialog.widgetOf("gProdutos"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(cell(*table, 0, 0).toStdString(), std::to_string(demo::kWalkThrough));
        EXPECT_EQ(cell(*table, 0, 2).toStdString(), "FERRONI");
        EXPECT_EQ(table->model()->headerData(4, Qt::Horizontal).toString().toStdString(), "30 dias");
        EXPECT_EQ(dialog.form()->label("lblRegra").caption(), workspace::kSearchRule);
        EXPECT_TRUE(qtview::saveScreenshot(dialog, screenshot("dialog-product-search.png").string()));
        // One product listed: Enter in the text field chooses it.
        QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_Return);
      },
      [&] { win.key(Qt::Key_F2); }));
  EXPECT_EQ(win.text("lblCodigo"), std::to_string(demo::kWalkThrough) + " ");
  EXPECT_EQ(win.focused(), "eData") << "where the load by code leaves the focus";
}

// Words from the middle of the name, in another order than the name has
// them: several products listed, Enter goes to the list and Enter there
// chooses the row.
TEST_F(SearchAndStores, MiddleWordsInAnyOrderListTheProductsAndEnterInTheListChoosesOne) {
  QtMainWindow win(stores, "ESTROVAL");
  win.click("eCodigo");
  std::string chosen;
  EXPECT_TRUE(withModal(
      "FormPesquisa",
      [&](qtview::FormView& dialog) {
        qtview_test::typeKeys(focusedControlWidgetOf(dialog), QStringLiteral("160 cg"));
        auto* table = qobject_cast<QTableView*>(dialog.widgetOf("gProdutos"));
        ASSERT_NE(table, nullptr);
        ASSERT_GE(table->model()->rowCount(), 2);
        bool walkThrough = false;
        for (int r = 0; r < table->model()->rowCount(); ++r)
          walkThrough = walkThrough || cell(*table, r, 0).toStdString() == std::to_string(demo::kWalkThrough);
        EXPECT_TRUE(walkThrough) << "KIT RELACAO 428H 43/14 CG 160 is listed";
        EXPECT_TRUE(qtview::saveScreenshot(dialog, screenshot("dialog-product-search-middle-words.png").string()));
        QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_Return);
        ASSERT_EQ(dialog.form()->focused()->name(), "gProdutos");
        QApplication::processEvents();  // the widget's focus follows the model's
        EXPECT_TRUE(table->hasFocus()) << "the list's widget takes the keys";
        chosen = cell(*table, 0, 0).toStdString();
        QTest::keyClick(table, Qt::Key_Return);
      },
      [&] { win.key(Qt::Key_F2); }));
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(win.text("lblCodigo"), chosen + " ");
}

// Opened with the button over a product with purchase data typed, the
// search closed with Esc leaves the window as it was.
TEST_F(SearchAndStores, EscFromTheSearchOpenedByTheButtonLeavesTheWindowAsItWas) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(demo::kWalkThrough);
  win.click("eNF");
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type(QStringLiteral("777"));
  const std::string typed = win.text("eNF");
  EXPECT_TRUE(withModal(
      "FormPesquisa",
      [&](qtview::FormView& dialog) {
        qtview_test::typeKeys(focusedControlWidgetOf(dialog), QStringLiteral("pneu"));
        QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_Escape);
      },
      [&] { win.click("btPesquisar"); }));
  EXPECT_EQ(win.text("lblCodigo"), std::to_string(demo::kWalkThrough) + " ");
  EXPECT_EQ(win.text("eNF"), typed);
  EXPECT_EQ(win.focused(), "eNF");
}

TEST_F(SearchAndStores, TheButtonAndADoubleClickOnARow) {
  QtMainWindow win(stores, "BRAVON");
  std::string chosen;
  EXPECT_TRUE(withModal(
      "FormPesquisa",
      [&](qtview::FormView& dialog) {
        qtview_test::typeKeys(focusedControlWidgetOf(dialog), QStringLiteral("PNEU"));
        auto* table = qobject_cast<QTableView*>(dialog.widgetOf("gProdutos"));
        ASSERT_NE(table, nullptr);
        ASSERT_GE(table->model()->rowCount(), 2);
        chosen = cell(*table, 1, 0).toStdString();
        const QRect row = table->visualRect(table->model()->index(1, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
      },
      [&] { win.click("btPesquisar"); }));
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(win.text("lblCodigo"), chosen + " ");
}

TEST_F(SearchAndStores, FSevenShowsTheThirteenStoresWithTheWindowsOwnMarkedAndEscCloses) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(demo::kWalkThrough);
  win.click("eNF");
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type(QStringLiteral("100"));
  win.key(Qt::Key_Return);
  const std::string price = win.text("VlCalculado2");
  const std::string nf = win.text("eNF");
  EXPECT_TRUE(withModal(
      "FormLojas",
      [&](qtview::FormView& dialog) {
        auto* table = qobject_cast<QTableView*>(dialog.widgetOf("gLojas"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->model()->columnCount(), 14);
        EXPECT_EQ(table->model()->headerData(5, Qt::Horizontal).toString().toStdString(), "► ESTROVAL");
        EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "BRAVON");
        EXPECT_EQ(table->model()->rowCount(), 26);
        EXPECT_EQ(cell(*table, 21, 0).toStdString(), "30 dias");
        EXPECT_EQ(cell(*table, 21, 5).toStdString(), price);
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(qtview::saveScreenshot(dialog, screenshot("dialog-all-stores.png").string()));
        QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_Escape);
      },
      [&] { win.key(Qt::Key_F7); }));
  EXPECT_EQ(win.text("eNF"), nf);
  EXPECT_EQ(win.text("VlCalculado2"), price);
  EXPECT_EQ(win.text("lblCodigo"), std::to_string(demo::kWalkThrough) + " ");
}

// The stores scrolled right with the arrow keys: the captions of the rows
// (the fixed first column, shown as the rows' headers under "Campo do
// cálculo") stay at the left edge beside the last store's column.
TEST_F(SearchAndStores, FSevenScrolledRightKeepsTheRowCaptionsBesideTheLastStores) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(demo::kWalkThrough);
  EXPECT_TRUE(withModal(
      "FormLojas",
      [&](qtview::FormView& dialog) {
        auto* table = qobject_cast<QTableView*>(dialog.widgetOf("gLojas"));
        ASSERT_NE(table, nullptr);
        // The dialog fitted to a screen narrower than its design.
        const int columns = table->model()->columnCount();
        ui::runEvent([&] { dialog.form()->fitWithin(640, 560); });
        QApplication::processEvents();
        EXPECT_EQ(table->width(), 624) << "the list follows the dialog's edges";
        for (int i = 0; i < columns; ++i) QTest::keyClick(table, Qt::Key_Right);
        QApplication::processEvents();
        EXPECT_EQ(table->currentIndex().column(), columns - 1);
        EXPECT_GT(table->horizontalScrollBar()->value(), 0) << "scrolled right";
        const QRect last = table->visualRect(table->model()->index(0, columns - 1));
        EXPECT_TRUE(table->viewport()->rect().contains(last)) << "the last store shows";
        EXPECT_TRUE(table->isColumnHidden(0)) << "the captions are not a column that scrolls";
        const QHeaderView& captions = *table->verticalHeader();
        EXPECT_TRUE(captions.isVisible());
        EXPECT_GE(captions.width(), 120);
        EXPECT_LE(captions.geometry().right(), table->viewport()->geometry().left());
        EXPECT_EQ(table->model()->headerData(0, Qt::Vertical).toString().toStdString(), "Valor de Fábrica");
        EXPECT_EQ(table->model()->headerData(21, Qt::Vertical).toString().toStdString(), "30 dias");
        EXPECT_TRUE(qtview::saveScreenshot(dialog, screenshot("dialog-all-stores-scrolled-right.png").string()));
        QTest::keyClick(table, Qt::Key_Escape);
      },
      [&] { win.key(Qt::Key_F7); }));
}

}  // namespace
}  // namespace qtwindowtest
