// The main window with a loaded product, maximized on the screen of this
// run: the offscreen platform's screen as the test's configuration sizes
// it, at the scale of QT_SCALE_FACTOR (CMakeLists.txt runs this suite at
// 1024x768, 1280x800 and 1920x1080 at 150 %). It writes a screenshot under
// the build folder and checks what a clerk would find wrong: a window
// larger than the screen, a control cut by the edge of what holds it, or
// one that scrolling cannot bring whole into view, or a button's text
// that touches its borders.
#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "QtMainWindow.h"
#include "batch/TFrmProgressoLote.h"
#include "qtview/FormView.h"
#include "qtview/Screenshot.h"
#include "ui/ExceptionHandler.h"
#include "schema/DemoCatalogue.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

// "main-window-1024x768.png", "main-window-1920x1080-150.png": the screen's
// size in device pixels and the scale when it is not 100 %.
std::string screenshotName(const QScreen& screen) {
  const double scale = screen.devicePixelRatio();
  const QSize pixels = screen.geometry().size() * scale;
  std::string name = "main-window-" + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height());
  if (std::abs(scale - 1.0) > 0.01) name += "-" + std::to_string(static_cast<int>(std::lround(scale * 100)));
  return name + ".png";
}

// A button's text inside its borders, with a little room each side.
void expectTheTextInsideItsButton(const ui::Control& c, QWidget& widget) {
  auto* button = qobject_cast<QAbstractButton*>(&widget);
  if (!button || c.kind() != ui::ControlKind::Button) return;
  QString text = button->text();
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  EXPECT_LE(button->fontMetrics().horizontalAdvance(text) + 8, button->width())
      << c.name() << " \"" << text.toStdString() << "\" touches its button's borders";
}

using ScreenLayout = testsupport::StoreTest;

TEST_F(ScreenLayout, TheMainWindowFitsTheScreenAndEveryControlCanBeSeenWhole) {
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  ASSERT_EQ(win.w().lblCodigo->caption(), std::to_string(demo::kWalkThrough) + " ");
  qtview::FormView& view = win.view();
  QApplication::processEvents();
  const QScreen& screen = *view.screen();
  EXPECT_TRUE(screen.availableGeometry().contains(view.frameGeometry()))
      << "the window lies within the screen";

  const std::filesystem::path path = std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / screenshotName(screen);
  std::filesystem::remove(path);
  ASSERT_TRUE(qtview::saveScreenshot(view, path.string()));

  QScrollArea& area = *view.scrollArea();
  const QWidget& viewport = *area.viewport();
  const QSize design = view.canvas()->size();
  // The design scrolls where the screen is smaller and is centred where
  // it is larger.
  if (viewport.width() < design.width()) {
    EXPECT_EQ(area.horizontalScrollBar()->maximum(), design.width() - viewport.width());
  }
  if (viewport.height() < design.height()) {
    EXPECT_EQ(area.verticalScrollBar()->maximum(), design.height() - viewport.height());
  }
  if (viewport.width() > design.width()) {
    EXPECT_NEAR(view.canvas()->x(), (viewport.width() - design.width()) / 2, 1) << "centred";
  }

  int checked = 0;
  for (const ui::Control* c : win.w().controls()) {
    if (!c->showing()) continue;
    QWidget* widget = view.widgetOf(c->name());
    if (!widget || !widget->isVisible()) continue;
    ++checked;
    const QWidget* holder = widget->parentWidget();
    EXPECT_TRUE(holder->rect().contains(widget->geometry()))
        << c->name() << " is cut by the edge of " << holder->objectName().toStdString();
    expectTheTextInsideItsButton(*c, *widget);
    // A container larger than the screen is seen a part at a time; what it
    // holds is checked on its own.
    if (!c->children().empty() || widget->width() > viewport.width() || widget->height() > viewport.height()) continue;
    // Scrolled as a person scrolls to it: the whole control into view.
    const QRect onCanvas(widget->mapTo(view.canvas(), QPoint(0, 0)), widget->size());
    area.ensureVisible(onCanvas.center().x(), onCanvas.center().y(), onCanvas.width() / 2 + 1, onCanvas.height() / 2 + 1);
    const QRect shown(widget->mapTo(&viewport, QPoint(0, 0)), widget->size());
    EXPECT_TRUE(viewport.rect().contains(shown))
        << c->name() << " cannot be scrolled whole into view: at " << shown.x() << "," << shown.y() << " "
        << shown.width() << "x" << shown.height() << " in " << viewport.width() << "x" << viewport.height();
  }
  EXPECT_GT(checked, 200);
}

// The commonest screen, 1280x800, with a desktop panel of 48 pixels (the
// work area the maximized window gets) and the window's own frame: the
// whole window shows without a scroll bar and no control is cut, for an
// imported product too (its dollar quotes shown).
TEST_F(ScreenLayout, OnA1280x800DesktopWithItsPanelTheWholeWindowShowsWithoutScrollBars) {
  QtMainWindow win(stores, "KELDANOR");
  qtview::FormView& view = win.view();
  const QSize screen = view.screen()->geometry().size() * view.screen()->devicePixelRatio();
  if (screen != QSize(1280, 800)) GTEST_SKIP() << "a run on another screen";
  constexpr int kPanel = 48;
  view.showNormal();
  view.setGeometry(QRect(0, 0, 1280, 800 - kPanel));
  for (const long long code : {static_cast<long long>(demo::kWalkThrough), static_cast<long long>(demo::kImported)}) {
    win.load(code);
    QApplication::processEvents();
    ASSERT_EQ(win.w().lblCodigo->caption(), std::to_string(code) + " ");
    const QScrollArea& area = *view.scrollArea();
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible()) << code;
    EXPECT_FALSE(area.verticalScrollBar()->isVisible()) << code;
    const QWidget& viewport = *area.viewport();
    int checked = 0;
    for (const ui::Control* c : win.w().controls()) {
      if (!c->showing()) continue;
      QWidget* widget = view.widgetOf(c->name());
      if (!widget || !widget->isVisible()) continue;
      ++checked;
      const QRect shown(widget->mapTo(&viewport, QPoint(0, 0)), widget->size());
      EXPECT_TRUE(viewport.rect().contains(shown)) << c->name() << " is cut: at " << shown.x() << "," << shown.y()
                                                   << " " << shown.width() << "x" << shown.height();
      EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
          << c->name() << " is cut by the edge of " << widget->parentWidget()->objectName().toStdString();
    }
    EXPECT_GT(checked, 200);
  }
  const std::filesystem::path path = std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / "main-window-1280x800-panel.png";
  std::filesystem::remove(path);
  EXPECT_TRUE(qtview::saveScreenshot(view, path.string()));
}

// A dialog over the main window, as it is up: within the screen, no
// control cut by the edge of what holds it or lying outside the dialog; its
// screenshot named `shot` instead of "main-window" (history-window-1280x800.png).
void expectTheDialogWhole(qtview::FormView& dialog, const std::string& shot, int controls) {
  QApplication::processEvents();
  const QScreen& screen = *dialog.screen();
  EXPECT_TRUE(screen.availableGeometry().contains(dialog.frameGeometry()))
      << "the window lies within the screen: " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
      << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
  std::string name = screenshotName(screen);
  name.replace(0, std::string("main-window").size(), shot);
  const std::filesystem::path path = std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / name;
  std::filesystem::remove(path);
  EXPECT_TRUE(qtview::saveScreenshot(dialog, path.string()));
  int checked = 0;
  for (const ui::Control* c : dialog.form()->controls()) {
    if (!c->showing()) continue;
    QWidget* widget = dialog.widgetOf(c->name());
    if (!widget || !widget->isVisible()) continue;
    ++checked;
    const QWidget* holder = widget->parentWidget();
    EXPECT_TRUE(holder->rect().contains(widget->geometry()))
        << c->name() << " is cut by the edge of " << holder->objectName().toStdString();
    EXPECT_TRUE(dialog.rect().contains(QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size())))
        << c->name() << " lies outside the window";
    expectTheTextInsideItsButton(*c, *widget);
  }
  EXPECT_GE(checked, controls);
}

// The "Histórico" window (F9) over the main window.
TEST_F(ScreenLayout, TheHistoryWindowFitsTheScreenAndShowsEveryControlWhole) {
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  EXPECT_TRUE(withModal(
      "FormHistorico",
      [&](qtview::FormView& dialog) {
        expectTheDialogWhole(dialog, "history-window", 5);
        dialog.form()->setModalResult(ui::modal::Cancel);
      },
      [&] { win.key(Qt::Key_F9); }));
}

// The list of the values the undo of the last save (F11) left as they
// stand, over the main window.
TEST_F(ScreenLayout, TheUndoConflictListFitsTheScreenAndShowsEveryControlWhole) {
  QtMainWindow win(stores, "KELDANOR");
  win.load(demo::kWalkThrough);
  win.click("VlCalculado2");
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type("250,00");
  win.key(Qt::Key_Return);
  win.click("btGravar");
  stores.execute(stores.storePath("KELDANOR"), "update Produtos set Bravon2 = 99.99 where Codigo = :c",
                 {{"c", demo::kWalkThrough}});
  win.dialogs().queue(ui::MsgButton::Yes);
  EXPECT_TRUE(withModal(
      "FormConflitos",
      [&](qtview::FormView& dialog) {
        expectTheDialogWhole(dialog, "undo-conflicts", 4);
        dialog.form()->setModalResult(ui::modal::Ok);
      },
      [&] { win.key(Qt::Key_F11); }));
}

// "Pesquisar produto" (F2 in the code field) with a list, and "Todas as
// lojas" (F7) over a loaded product.
TEST_F(ScreenLayout, TheProductSearchAndTheStoresSideBySideFitTheScreenAndShowEveryControlWhole) {
  QtMainWindow win(stores, "KELDANOR");
  win.click("eCodigo");
  EXPECT_TRUE(withModal(
      "FormPesquisa",
      [&](qtview::FormView& dialog) {
        ui::runEvent([&] { dialog.form()->typeText("ca"); });
        expectTheDialogWhole(dialog, "product-search", 6);
        dialog.form()->setModalResult(ui::modal::Cancel);
      },
      [&] { win.key(Qt::Key_F2); }));
  win.load(demo::kWalkThrough);
  EXPECT_TRUE(withModal(
      "FormLojas",
      [&](qtview::FormView& dialog) {
        expectTheDialogWhole(dialog, "all-stores", 5);
        dialog.form()->setModalResult(ui::modal::Cancel);
      },
      [&] { win.key(Qt::Key_F7); }));
}

// The batch list window (its buttons' bar follows the window's right edge
// on a narrower screen), its column map, and the flags dialog.
TEST_F(ScreenLayout, TheBatchListTheColumnMapAndTheFlagsFitTheScreenAndShowEveryControlWhole) {
  QtMainWindow win(stores, "KELDANOR");
  EXPECT_TRUE(withModal(
      "FrmLote",
      [&](qtview::FormView& batchWindow) {
        expectTheDialogWhole(batchWindow, "batch-list", 15);
        EXPECT_TRUE(withModal(
            "FormConfig",
            [&](qtview::FormView& config) {
              expectTheDialogWhole(config, "column-map", 10);
              config.form()->setModalResult(ui::modal::Cancel);
            },
            [&] { QtMainWindow::clickWidget(batchWindow.widgetOf("Button1")); }));
        QtMainWindow::clickWidget(batchWindow.widgetOf("btFechar"));
      },
      [&] { win.click("Button5"); }));
  win.load(demo::kWalkThrough);
  EXPECT_TRUE(withModal(
      "FormFlags",
      [&](qtview::FormView& dialog) {
        expectTheDialogWhole(dialog, "flags", 5);
        dialog.form()->setModalResult(ui::modal::Cancel);
      },
      [&] { win.click("btFlags"); }));
}

// The batch run's progress and "Ajuda" (F1) over the main window.
TEST_F(ScreenLayout, TheBatchProgressAndTheHelpFitTheScreenAndShowEveryControlWhole) {
  QtMainWindow win(stores, "KELDANOR");
  EXPECT_TRUE(withModal(
      "FrmProgressoLote",
      [&](qtview::FormView& dialog) {
        expectTheDialogWhole(dialog, "batch-progress", 2);
        dialog.form()->setVisible(false);
      },
      [&] {
        batch::TFrmProgressoLote progress;
        progress.showModal();
      }));
  win.load(demo::kWalkThrough);
  EXPECT_TRUE(withModal(
      "FormAjuda",
      [&](qtview::FormView& dialog) {
        expectTheDialogWhole(dialog, "help", 2);
        dialog.form()->setModalResult(ui::modal::Cancel);
      },
      [&] { win.key(Qt::Key_F1); }));
}

}  // namespace
}  // namespace qtwindowtest
