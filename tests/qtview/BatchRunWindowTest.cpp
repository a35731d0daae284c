// A batch run from the main window in the Qt front end, as a clerk makes
// it with real keys and clicks: "Automático" opens the list, "Inserir Item"
// and the codes typed with Enter fill it, "Executar" runs it after the
// question, and the review that follows names the undo file the run left.
// The list's and the review's screenshots are written under the build
// folder.
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FocusedWidget.h"
#include "QtMainWindow.h"
#include "ScreenshotFile.h"
#include "batch/BatchRun.h"
#include "qtview/FormView.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "ui/Form.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

using BatchRunWindow = testsupport::StoreTest;

TEST_F(BatchRunWindow, TheListFilledByKeysRunsAndItsReviewNamesTheUndoFile) {
  QtMainWindow win(stores, "ESTROVAL");
  // The review comes up once the list has closed and the run has ended.
  std::string reviewTitle;
  int reviewRows = 0;
  QTimer review;
  review.setInterval(5);
  QObject::connect(&review, &QTimer::timeout, [&] {
    auto* dialog = dynamic_cast<qtview::FormView*>(QApplication::activeModalWidget());
    if (!reviewTitle.empty() || !dialog || dialog->objectName() != QLatin1String("FrmLote")) return;
    if (dialog->windowTitle().indexOf(QStringLiteral("desfazer")) < 0) return;
    reviewTitle = dialog->windowTitle().toStdString();
    if (auto* table = qobject_cast<QTableView*>(dialog->widgetOf("DBGrid1"))) reviewRows = table->model()->rowCount();
    EXPECT_TRUE(qtview::saveScreenshot(*dialog, screenshot("batch-review.png").string()));
    QtMainWindow::clickWidget(dialog->widgetOf("btFechar"));
  });
  review.start();
  EXPECT_TRUE(withModal(
      "FrmLote",
      [&](qtview::FormView& list) {
        QtMainWindow::clickWidget(list.widgetOf("Button8"));
        ASSERT_EQ(list.form()->focused()->name(), "eCodigo");
        for (int code : {demo::kWalkThrough, demo::kTyre, demo::kOil}) {
          QTest::keyClicks(focusedWidgetOf(list), QString::number(code));
          QTest::keyClick(focusedWidgetOf(list), Qt::Key_Return);
        }
        auto* table = qobject_cast<QTableView*>(list.widgetOf("DBGrid1"));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->model()->rowCount(), 3);
        EXPECT_TRUE(qtview::saveScreenshot(list, screenshot("batch-list-filled.png").string()));
        win.dialogs().queue(ui::MsgButton::Yes);
        QtMainWindow::clickWidget(list.widgetOf("btCalcular"));
      },
      [&] { win.click("Button5"); }));
  std::string boxes;
  for (const std::string& t : win.shownTexts()) boxes += "\n  " + t;
  const std::string undoFile = batch::lastUndoFile();
  ASSERT_FALSE(undoFile.empty()) << "the run did not start; the boxes shown:" << boxes;
  EXPECT_TRUE(std::filesystem::exists(undoFile));
  EXPECT_NE(reviewTitle.find(std::filesystem::path(undoFile).filename().string()), std::string::npos) << reviewTitle;
  EXPECT_EQ(reviewRows, 3) << boxes;
}

}  // namespace
}  // namespace qtwindowtest
