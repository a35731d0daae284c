// The clerk's walk through the main window by keyboard, on the screen of
// this run (CMakeLists.txt runs this suite at 1024x768, 1280x800 and
// 1920x1080 at 150 %): after every Tab, Shift+Tab and Enter the control
// the focus is in lies whole inside the part of the window that shows.
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QtMainWindow.h"
#include "qtview/FormView.h"
#include "schema/DemoCatalogue.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

using KeyboardWalk = testsupport::StoreTest;

// Where the focused control's widget lies in the window's viewport, and
// whether every scroll area around it shows it whole.
struct Sight {
  std::string name;
  QRect shown;
  bool whole = false;
};

Sight focusSight(QtMainWindow& win) {
  Sight s;
  s.name = win.focused();
  QWidget* w = win.focusedWidget();
  if (s.name.empty() || w == &win.view()) return s;
  s.whole = true;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (!area) continue;
    const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    if (area == win.view().scrollArea()) s.shown = r;
    if (!area->viewport()->rect().contains(r)) s.whole = false;
  }
  return s;
}

std::string describe(const Sight& s, const QtMainWindow& win) {
  const QWidget& viewport = *win.view().scrollArea()->viewport();
  return s.name + " at " + std::to_string(s.shown.x()) + "," + std::to_string(s.shown.y()) + " " +
         std::to_string(s.shown.width()) + "x" + std::to_string(s.shown.height()) + " in " +
         std::to_string(viewport.width()) + "x" + std::to_string(viewport.height());
}

// Presses `key` until the focus is back where it started (or `limit`
// presses); returns the controls visited, each checked in sight.
std::vector<std::string> walk(QtMainWindow& win, Qt::Key key, Qt::KeyboardModifiers modifiers, int limit) {
  const std::string start = win.focused();
  std::vector<std::string> visited;
  for (int i = 0; i < limit; ++i) {
    win.key(key, modifiers);
    QApplication::processEvents();
    const Sight s = focusSight(win);
    visited.push_back(s.name);
    EXPECT_TRUE(s.whole) << "after press " << i + 1 << ": " << describe(s, win);
    if (s.name == start) break;
  }
  return visited;
}

TEST_F(KeyboardWalk, EveryTabAndShiftTabLeavesTheFocusedControlWholeInView) {
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  ASSERT_EQ(win.focused(), "eData");
  const std::vector<std::string> forward = walk(win, Qt::Key_Tab, Qt::NoModifier, 120);
  ASSERT_FALSE(forward.empty());
  EXPECT_EQ(forward.back(), "eData") << "the walk comes round to where it began";
  EXPECT_GT(forward.size(), 30u);
  win.load(demo::kWalkThrough);
  // Backwards the walk passes the code field first, which empties the
  // workspace (and disables the save buttons) before the rest is visited.
  const std::vector<std::string> backward = walk(win, Qt::Key_Backtab, Qt::ShiftModifier, 120);
  ASSERT_FALSE(backward.empty());
  EXPECT_EQ(backward.back(), "eData");
}

TEST_F(KeyboardWalk, EnterThroughThePurchaseAndThePricesKeepsTheFocusedFieldInView) {
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  for (int i = 0; i < 24; ++i) {
    win.key(Qt::Key_Return);
    QApplication::processEvents();
    const Sight s = focusSight(win);
    EXPECT_TRUE(s.whole) << "after Enter " << i + 1 << ": " << describe(s, win);
  }
}

// The window's own move of the focus (a mnemonic, a handler) to a control
// scrolled out of sight brings it whole into view.
TEST_F(KeyboardWalk, AFocusMoveToAControlOutOfSightScrollsItWholeIntoView) {
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  QScrollArea& area = *win.view().scrollArea();
  area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
  area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
  QApplication::processEvents();
  QWidget* field = win.widget("eNF");
  const QRect before(field->mapTo(area.viewport(), QPoint(0, 0)), field->size());
  if (area.viewport()->rect().contains(before)) GTEST_SKIP() << "the whole window shows on this screen";
  // Focus moved by the model (a mnemonic, a handler): the view follows.
  ui::runEvent([&] { win.w().eNF->setFocus(); });
  QApplication::processEvents();
  const Sight s = focusSight(win);
  EXPECT_EQ(s.name, "eNF");
  EXPECT_TRUE(s.whole) << describe(s, win);
}

}  // namespace
}  // namespace qtwindowtest
