// The "Histórico" window in the Qt front end, opened with F9 and with a
// click on its button as real key and mouse events: the grid's rows, the
// chart's point and its tooltip, Esc closing it; the screenshot of the
// window with the demo data under the build folder.
#include <QAbstractItemModel>
#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "FocusedWidget.h"
#include "QtMainWindow.h"
#include "qtview/FormView.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "support/HistoryRows.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

// Every tooltip the chart shows along its middle line.
std::set<std::string> chartTooltips(QWidget& chart) {
  std::set<std::string> texts;
  // A step of two pixels meets the same point several times; the set keeps its text once.
  for (int x = 0; x < chart.width(); x += 2) {
    const QPoint over(x, chart.height() / 2);
    QHelpEvent hover(QEvent::ToolTip, over, chart.mapToGlobal(over));
    // sendEvent delivers the event before it returns, so the tooltip can be read on the next line
    // without running the event loop.
    QApplication::sendEvent(&chart, &hover);
    if (QToolTip::isVisible()) texts.insert(QToolTip::text().toStdString());
    QToolTip::hideText();
  }
  return texts;
}

using HistoryWindow = testsupport::StoreTest;

TEST_F(HistoryWindow, FNineShowsTheCalculationsAndTheChartAndEscClosesIt) {
  // The rows go into the store's database before the window is opened, so that they are there when
  // F9 asks for them.
  testsupport::writeHistoryRows(stores, stores.storePath("ESTROVAL"), demo::kWalkThrough);
  QtMainWindow win(stores, "ESTROVAL");
  win.load(demo::kWalkThrough);
  bool closed = false;
  EXPECT_TRUE(withModal(
      "FormHistorico",
      [&](qtview::FormView& dialog) {
        auto* table = qobject_cast<QTableView*>(dialog.widgetOf("grCalculos"));
        ASSERT_NE(table, nullptr);
        const QAbstractItemModel& rows = *table->model();
        // The exact count guards the cell checks below, which read rows 0 and 1.
        ASSERT_EQ(rows.rowCount(), 3);
        EXPECT_EQ(rows.headerData(11, Qt::Horizontal).toString().toStdString(), "30 dias");
        EXPECT_EQ(rows.index(0, 0).data().toString().toStdString(), "10/03/2026 14:05:31");
        EXPECT_EQ(rows.index(0, 11).data().toString().toStdString(), "2.450,50");
        EXPECT_EQ(rows.index(1, 1).data().toString().toStdString(), "JOAO");
        // A calculation without a 30-day price shows an empty cell, not "0,00".
        EXPECT_EQ(rows.index(1, 11).data().toString().toStdString(), "");
        QWidget* chart = dialog.widgetOf("grCustoPreco");
        ASSERT_NE(chart, nullptr);
        // Three rows but one tooltip: the whole set is compared, so a second point met along the
        // line would fail. The text repeats the first row's date without its time, and its
        // 2.450,50 from column 11.
        EXPECT_EQ(chartTooltips(*chart), std::set<std::string>{"10/03/2026\nCusto: 1.890,25\n30 dias: 2.450,50"});
        QTest::keyClick(focusedWidgetOf(dialog), Qt::Key_Escape);
        // After Esc the view may already have let go of its form, so the null case is tested first
        // and counts as closed; otherwise the result must be Cancel.
        closed = dialog.form() == nullptr || dialog.form()->modalResult() == ui::modal::Cancel;
      },
      [&] { win.key(Qt::Key_F9); }));
  EXPECT_TRUE(closed) << "Esc closes the window";
  EXPECT_TRUE(win.dialogs().failures().empty());
}

TEST_F(HistoryWindow, TheButtonOpensItWithTheDemoData) {
  // No rows are written here: the window shows what the fixture's BRAVON database holds, hence "at
  // least one" below instead of an exact count.
  QtMainWindow win(stores, "BRAVON");
  win.load(demo::kWalkThrough);
  EXPECT_TRUE(withModal(
      "FormHistorico",
      [&](qtview::FormView& dialog) {
        const auto* table = qobject_cast<QTableView*>(dialog.widgetOf("grCalculos"));
        ASSERT_NE(table, nullptr);
        EXPECT_GE(table->model()->rowCount(), 1) << "the demo's calculation of the product";
        EXPECT_TRUE(qtview::saveScreenshot(
            dialog, (std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / "dialog-history.png").string()));
        // The click comes last because it ends the dialog whose widgets are used above.
        QtMainWindow::clickWidget(dialog.widgetOf("btFechar"));
      },
      [&] { win.click("btHistorico"); }));
}

}  // namespace
}  // namespace qtwindowtest
