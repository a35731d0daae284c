// The main window's dialogs and its footers in the Qt front end, driven by
// real key presses and mouse clicks: where the focus is when a dialog
// opens, how a dialog stands out from the window behind it, Qt's own file
// dialog, the mnemonics, the progress line and the general footer. Each
// dialog's screenshot is written under the build folder.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FocusedWidget.h"
#include "QtMainWindow.h"
#include "ScreenshotFile.h"
#include "qtview/FormView.h"
#include "qtview/QtDialogs.h"
#include "qtview/QtFrontEnd.h"
#include "qtview/Screenshot.h"
#include "ui/Form.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

constexpr long long kProduct = 1104052;

// The letter after "&" in a caption (0 for none; "&&" is a literal "&").
char32_t mnemonicOf(const std::string& caption) {
  // Stopping one short of the end keeps caption[i + 1] inside the string; an empty caption or a
  // lone "&" at the end therefore gives 0.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] == '&') {
        // Steps over the second "&" as well. Without this, "A&&B" would be read again from its
        // second "&" and yield "b".
        ++i;
        continue;
      }
      // Setting bit 0x20 makes an ASCII capital small, 'F' (0x46) becoming 'f' (0x66), so "&Flags"
      // and "&fechar" count as the same letter. The cast keeps a byte above 127 from turning
      // negative first.
      return static_cast<unsigned char>(caption[i + 1]) | 0x20;
    }
  return 0;
}

// The buttons of a form whose mnemonic another button of it has too.
std::vector<std::string> clashingMnemonics(const ui::Form& form) {
  // Groups names by letter; captions without a mnemonic give 0 and are left out. Hidden controls
  // are counted too, because nothing here asks whether a control is showing.
  std::map<char32_t, std::vector<std::string>> byLetter;
  for (const ui::Control* c : form.controls())
    if (c->kind() == ui::ControlKind::Button || c->kind() == ui::ControlKind::CheckBox)
      if (const char32_t m = mnemonicOf(c->caption())) byLetter[m].push_back(c->name());
  // Every member of a clashing group is listed, not just the later ones: two buttons on "c" give
  // both names, ordered by letter. An empty result means no clash.
  std::vector<std::string> out;
  for (const auto& [letter, names] : byLetter)
    if (names.size() > 1)
      for (const std::string& n : names) out.push_back(n);
  return out;
}

// Each channel must exceed 250, so a nearly white (251, 251, 251) still counts as white while a
// light grey of 240 does not.
bool isWhite(QRgb pixel) { return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250; }

using DialogsAndFooter = testsupport::StoreTest;

TEST_F(DialogsAndFooter, TheFlagsDialogOpensWithTheFocusOnItsFirstFlagAndTakesTheFirstKey) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  // The arguments are not in running order: the last one opens the dialog, and the middle one then
  // works inside it while it is up.
  EXPECT_TRUE(withModal(
      "FormFlags",
      [&](qtview::FormView& dialog) {
        ASSERT_EQ(dialog.form()->focused()->name(), "eFlag1");
        // Sent to the widget that already has the focus, with no click first, because a click
        // could itself move the focus or drop the selection.
        QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_4);
        EXPECT_EQ(dialog.form()->control("eFlag1").text(), "4") << "the typed key replaced the selected flag";
        EXPECT_TRUE(qtview::saveScreenshot(dialog, screenshot("dialog-flags.png").string()));
        QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_Escape);
        QtMainWindow::clickWidget(dialog.widgetOf("Button2"));
      },
      [&] { win.click("btFlags"); }));
}

TEST_F(DialogsAndFooter, TheBatchListAndTheColumnMapOpenFocusedAndTheColumnMapStandsApart) {
  QtMainWindow win(stores, "ESTROVAL");
  EXPECT_TRUE(withModal(
      "FrmLote",
      [&](qtview::FormView& batchWindow) {
        ASSERT_NE(batchWindow.form()->focused(), nullptr) << "the list window opens with a field focused";
        EXPECT_TRUE(qtview::saveScreenshot(batchWindow, screenshot("dialog-batch-list.png").string()));
        // A second dialog over the first: this call runs inside the batch window's own handler, so
        // the column map has to be closed before the batch window can be used again.
        EXPECT_TRUE(withModal(
            "FormConfig",
            [&](qtview::FormView& config) {
              ui::Control* first = config.form()->focused();
              ASSERT_NE(first, nullptr) << "the column map opens with its first field focused";
              // Asking for the stop after nothing gives the start of the tab order, so the focus
              // must be on that very control and not merely somewhere in the dialog.
              EXPECT_EQ(first, config.form()->nextTabStop(nullptr));
              const QImage picture = config.grab().toImage();
              EXPECT_TRUE(qtview::saveScreenshot(config, screenshot("dialog-column-map.png").string()));
              // A frame of its own around the dialog without a title.
              EXPECT_FALSE(isWhite(picture.pixel(0, 0)));
              // The corner and the middle of the bottom edge are sampled; a dialog painted white
              // right up to its border would fail here.
              EXPECT_FALSE(isWhite(picture.pixel(picture.width() / 2, picture.height() - 1)));
              // A price the rule "Cálculo" switches off does not look like
              // a field that takes typing: the normal table's rule set to
              // "Cálculo" with the keyboard.
              QtMainWindow::clickWidget(config.widgetOf("cbRegraNormal"));
              // The click may have dropped the list down, and an open list would take the next
              // key. Closing it lets Key_Up reach the box itself and step to the entry above.
              if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
              QTest::keyClick(config.widgetOf("cbRegraNormal"), Qt::Key_Up);
              ASSERT_EQ(config.form()->control("cbRegraNormal").text(), "Cálculo");
              // Counts the fields really examined, because the loop skips hidden, enabled and
              // non-edit controls and would pass without checking anything if the rule had
              // disabled none.
              int disabled = 0;
              for (const ui::Control* c : config.form()->controls()) {
                if (!c->showing() || c->effectivelyEnabled() || c->kind() != ui::ControlKind::Edit) continue;
                const QImage field = config.widgetOf(c->name())->grab().toImage();
                // The middle pixel stands for the field's background; white there would look like
                // a field open for typing.
                EXPECT_FALSE(isWhite(field.pixel(field.width() / 2, field.height() / 2))) << c->name();
                ++disabled;
              }
              EXPECT_GT(disabled, 0);
              QtMainWindow::clickWidget(config.widgetOf("btCancelar"));
            },
            [&] { QtMainWindow::clickWidget(batchWindow.widgetOf("Button1")); }));
        // Comes after the inner dialog has gone, since a modal dialog blocks clicks on the window
        // beneath it.
        QtMainWindow::clickWidget(batchWindow.widgetOf("btFechar"));
      },
      [&] { win.click("Button5"); }));
}

TEST_F(DialogsAndFooter, TheStoreListShowsAFocusFrameWhenTabbedInto) {
  QtMainWindow win(stores, "ESTROVAL");
  // Puts the focus on the field just before the list in tab order, so the first picture shows the
  // list without focus and a single Tab reaches it.
  win.click("eCodigo");
  const QImage unfocused = win.widget("eLojas")->grab().toImage();
  win.key(Qt::Key_Tab);
  ASSERT_EQ(win.focused(), "eLojas");
  const QImage focused = win.widget("eLojas")->grab().toImage();
  // Nothing but the focus changed between the two pictures, so any difference in the pixels comes
  // from it.
  EXPECT_NE(focused, unfocused);
}

TEST_F(DialogsAndFooter, TheFileDialogSpeaksPortugueseAndShowsItsColumnsWhole) {
  QtMainWindow win(stores, "ESTROVAL");
  qtview::QtDialogs dialogs;
  bool seen = false;
  QTimer poll;
  poll.setInterval(5);
  // openFile does not return until the dialog closes, so the checks have to run from a timer
  // started before the call.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (seen || !dialog) return;
    // Set before processEvents, which can fire this same timer again while the dialog is still up;
    // the flag makes such a nested call return at once.
    seen = true;
    QApplication::processEvents();
    // These object names belong to Qt's own file dialog; a native one has no such children. The
    // test only requires that the English texts are gone, not a particular wording.
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Look in:"));
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("File &name:"));
    QStringList buttons;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
    EXPECT_FALSE(buttons.contains(QStringLiteral("&Open"))) << buttons.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel"))) << buttons.join(QLatin1Char(',')).toStdString();
    QHeaderView* header = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))->header();
    // Starts at 1, so the first column is not checked. For the others, a section narrower than its
    // hint would cut off the heading.
    for (int column = 1; column < header->count(); ++column)
      EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "column " << column;
    EXPECT_TRUE(qtview::saveScreenshot(*dialog, screenshot("dialog-open-file.png").string()));
    // Ends the blocked openFile call, which must then report no file.
    dialog->reject();
  });
  poll.start();
  ui::FileDialogRequest request;
  request.title = "Abrir planilha";
  request.filter = "Planilhas (*.xlsx;*.xls)|*.xlsx;*.xls";
  request.initialDir = stores.folder().string();
  EXPECT_FALSE(dialogs.openFile(request).has_value());
  // Without this the test could pass with none of the checks run, if openFile returned empty
  // without showing a dialog.
  EXPECT_TRUE(seen);
}

TEST_F(DialogsAndFooter, AltAndALetterPressesTheButtonAndNoTwoButtonsShareALetter) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  bool opened = false;
  EXPECT_TRUE(withModal(
      "FormFlags",
      [&](qtview::FormView& dialog) {
        opened = true;
        EXPECT_TRUE(clashingMnemonics(*dialog.form()).empty());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The keys go to the dialog once the application has made it its
        // active window (a moment after the platform's activation).
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 3000));
        QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_C, Qt::AltModifier);  // "&Cancelar"
        // A mnemonic clicks its button with a short delay, so the result is polled for up to two
        // seconds rather than read straight after the key.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.form()->modalResult() == ui::modal::Cancel; }, 2000))
            << "Alt+C pressed Cancelar";
      },
      [&] {
        win.key(Qt::Key_F, Qt::AltModifier);  // "&Flags"
        // Alt+F also acts with a delay. Waiting only for "no modal dialog" would succeed before
        // the dialog had even opened, so `opened` must be true as well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened && !QApplication::activeModalWidget(); }, 5000));
      }));
  EXPECT_FALSE(QApplication::activeModalWidget()) << "Alt+C closed the dialog";
  // Compared with an empty list instead of calling empty(), so that a failure prints the clashing
  // names.
  EXPECT_EQ(clashingMnemonics(win.w()), std::vector<std::string>{});
  for (const char* button : {"btFlags", "Button7", "Button5", "btGravar", "btRepetir", "btCalcular"})
    EXPECT_NE(mnemonicOf(win.w().control(button).caption()), 0u) << button;
  // Every button with a word on it, the later ones too, is reached by a letter.
  for (const ui::Control* c : win.w().controls()) {
    if (c->kind() != ui::ControlKind::Button) continue;
    const std::string& caption = c->caption();
    // Captions without a single ASCII letter, such as bare digits or symbols, need no mnemonic.
    // The cast is required because isalpha is undefined for negative char values.
    if (std::none_of(caption.begin(), caption.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
      continue;
    EXPECT_NE(mnemonicOf(caption), 0u) << c->name() << " \"" << caption << "\"";
  }
}

// The windows opened from the main window: no two buttons share a letter,
// and Esc closes each; Alt+T opens the stores side by side.
TEST_F(DialogsAndFooter, TheHistoryTheStoresAndTheSearchShareNoLetter) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  // Alt+T: "&Todas as lojas (F7)".
  for (auto [form, opens] : {std::pair{"FormHistorico", Qt::Key_F9}, {"FormLojas", Qt::Key_T}, {"FormPesquisa", Qt::Key_F2}}) {
    QApplication::processEvents();  // the window back, as the clerk sees it
    // The search is opened from the code field, so the focus is put back there after the earlier
    // windows have closed.
    if (opens == Qt::Key_F2) win.click("eCodigo");
    bool closed = false;
    EXPECT_TRUE(withModal(
        form,
        [&](qtview::FormView& dialog) {
          EXPECT_EQ(clashingMnemonics(*dialog.form()), std::vector<std::string>{}) << form;
          QTest::keyClick(focusedControlWidgetOf(dialog), Qt::Key_Escape);
          // Read right after Esc and still inside the handler, so it is Esc that closed the dialog
          // and not something done later.
          closed = !QApplication::activeModalWidget();
        },
        [&, opens = opens] {
          // Only the stores window is opened by a mnemonic and needs Alt; F9 and F2 are sent
          // plain.
          win.key(opens, opens == Qt::Key_T ? Qt::AltModifier : Qt::NoModifier);
          // A mnemonic presses its button and releases it a moment later.
          EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 2000));
        }))
        << form;
    EXPECT_TRUE(closed) << form;
  }
}

TEST_F(DialogsAndFooter, TheProgressLineIsReadBesideTheButtons) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  // The text a quantity update writes for a long code.
  ui::runEvent([&] { win.w().Label8->setCaption("Atualizando o Código:  8110405"); });
  auto* line = win.widgetAs<QLabel>("Label8");
  ASSERT_NE(line, nullptr);
  // Measures the text in the label's own font; a wider text would be cut off at the label's edge.
  EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->width());
  const QRect drawn = line->geometry();
  // Only siblings are compared, because geometry() is relative to the parent and the rectangles of
  // deeper widgets would be in other coordinates.
  for (QWidget* other : line->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == line || !other->isVisible()) continue;
    EXPECT_FALSE(drawn.intersects(other->geometry())) << other->objectName().toStdString() << " covers it";
  }
}

TEST_F(DialogsAndFooter, TheGeneralFooterScrollsWithTheWheelAndLeavesTheWindowsOwnStoreBehind) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  auto& w = win.w();
  // Taken before the general footer opens, to show later that looking at the other stores changed
  // nothing of the window's own.
  const std::string total = w.Label43->caption(), arrival = w.Label12->caption();
  const platform::Date input = w.eDataEntrada->date();
  win.click("Button7");
  ASSERT_TRUE(w.panCompras->visible());
  EXPECT_TRUE(qtview::saveScreenshot(win.view(), screenshot("general-footer-qt.png").string()));

  auto* blocks = win.widgetAs<QScrollArea>("sbCompras");
  ASSERT_NE(blocks, nullptr);
  // A label inside a block, not the scroll area itself: the wheel has to travel up from the widget
  // under the pointer.
  QWidget* cell = win.widget("Label43_BRAVON");
  const QPoint at = cell->mapToGlobal(QPoint(cell->width() / 2, cell->height() / 2));
  // An angle of -120 is one notch of an ordinary wheel towards the user, which scrolls down; the
  // bar starts at 0, so any movement shows.
  QWheelEvent wheel(cell->rect().center(), at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(cell, &wheel);
  EXPECT_GT(blocks->verticalScrollBar()->value(), 0) << "the wheel over a block scrolls the blocks";

  EXPECT_TRUE(w.cEstrova->checked());
  EXPECT_EQ(w.Label43->caption(), total);
  EXPECT_EQ(w.Label12->caption(), arrival);
  EXPECT_EQ(w.eDataEntrada->date(), input);
  win.key(Qt::Key_Escape);
  EXPECT_FALSE(w.panCompras->visible());
  // Closing the panel with Esc must also put the focus on the entry date, and the next check makes
  // sure this did not alter it.
  EXPECT_EQ(win.focused(), "eDataEntrada");
  EXPECT_EQ(w.eDataEntrada->date(), input) << "the date of the window's own store";
}

TEST_F(DialogsAndFooter, TheSalesChartNamesEveryMonthOnceAndTellsEachBarsQuantity) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  const ui::BarChart& chart = *win.w().grVendas;
  // With 13 months or more a month's name alone must occur twice, which is what makes the check
  // for distinct labels below meaningful.
  ASSERT_GE(chart.bars().size(), 13u);
  std::set<std::string> labels;
  for (const auto& bar : chart.bars()) {
    EXPECT_GE(bar.label.size(), 3u) << bar.label;
    labels.insert(bar.label);
  }
  // The set drops repeats, so 13 bars of which two were called "jan" would leave 12 labels.
  EXPECT_EQ(labels.size(), chart.bars().size()) << "no two months share a label";
  EXPECT_EQ(chart.unit(), "unidades");

  QWidget* drawn = win.widget("grVendas");
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(qtview::saveScreenshot(*drawn, screenshot("sales-chart.png").string()));
  const int n = static_cast<int>(chart.bars().size());
  // Assumes the bars share the width less 4 pixels at each side. A widget 268 wide with 13 bars
  // has slots of 20, so bar 0 is hovered at x = 14 and bar 12 at x = 254.
  const double slot = (drawn->width() - 8) / static_cast<double>(n);
  for (int i = 0; i < n; ++i) {
    const QPoint over(4 + static_cast<int>(slot * i + slot / 2), drawn->height() / 2);
    // The tooltip request is sent directly, which spares the wait a resting mouse would need for
    // each bar.
    QHelpEvent hover(QEvent::ToolTip, over, drawn->mapToGlobal(over));
    QApplication::sendEvent(drawn, &hover);
    const auto& bar = chart.bars()[static_cast<std::size_t>(i)];
    // The cast drops the decimals, so a value of 12.0 is expected as "12 unidades".
    EXPECT_EQ(QToolTip::text().toStdString(),
              bar.label + ": " + std::to_string(static_cast<long long>(bar.value)) + " unidades");
  }

  // The charts of the general footer's blocks are large enough to read.
  win.click("Button7");
  ASSERT_TRUE(win.w().panCompras->visible());
  QWidget* block = win.widget("grVendas_ESTROVAL");
  ASSERT_NE(block, nullptr);
  EXPECT_GE(block->width(), 220);
  EXPECT_GE(block->height(), 100);
  // The block of the window's own store must show the same bars as the main chart, not just a
  // chart of its own.
  EXPECT_EQ(win.w().get<ui::BarChart>("grVendas_ESTROVAL").bars(), chart.bars());
  EXPECT_TRUE(qtview::saveScreenshot(*block, screenshot("sales-chart-general-footer.png").string()));
}

}  // namespace
}  // namespace qtwindowtest
