// The main window in the Qt front end as a clerk uses it, keyboard first:
// real key presses and mouse clicks on the real widgets, on the fixture's
// databases; the assertions read the widgets, the model and the database.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "QtMainWindow.h"
#include "qtview/FormView.h"
#include "qtview/QtFrontEnd.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

// The ordinary product of the walk-through at ESTROVAL, with table products.
constexpr long long kProduct = 1104052;

// The prices of the product and its table products in a store, one line
// per code.
std::vector<std::string> savedPrices(const testsupport::StoreFixture& stores, const std::string& store) {
  // The lines are ordered by code and the prices cut to two decimals, so two stores' results can
  // be compared as plain text without rounding noise.
  std::vector<std::string> out;
  for (const auto& row :
       stores.query(stores.storePath(store),
                      "select Codigo, Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6, Custo_Saida from Produtos "
                      "where Codigo_Referencia = :c order by Codigo",
                      {{"c", kProduct}})) {
      char line[200];
      // The spaces matter to the search for " 25.00 " in the save test: the six prices each have
      // one on both sides, while the cost ends the line and so cannot match.
      std::snprintf(line, sizeof line, "%lld: %.2f %.2f %.2f %.2f %.2f %.2f / %.2f", row.asInt("Codigo"),
                    row.asDouble("Bravon1"), row.asDouble("Bravon2"), row.asDouble("Bravon3"), row.asDouble("Bravon4"),
                    row.asDouble("Bravon5"), row.asDouble("Bravon6"), row.asDouble("Custo_Saida"));
    out.emplace_back(line);
  }
  return out;
}

using MainWindow = testsupport::StoreTest;

TEST(MainWindowSave, F5InTheThirtyDayPriceSavesThePricesThatFollowFromIt) {
  // The same typing, once finished with Enter before F5 and once with F5
  // at once, each on databases of its own: the database gets the same
  // prices, derived from the typed one.
  std::vector<std::string> saved[2];
  // Pass 0 presses Enter and then F5, pass 1 only F5; the pass number is also the index into
  // saved.
  for (int f5AtOnce = 0; f5AtOnce < 2; ++f5AtOnce) {
    // A fixture per pass, because the first save changes the prices the second pass would start
    // from. It is declared before the window, which uses it, and so outlives it.
    testsupport::StoreFixture stores;
    QtMainWindow win(stores, "ESTROVAL");
    win.load(kProduct);
    ASSERT_EQ(win.w().lblCodigo->caption(), std::to_string(kProduct) + " ");
    win.click("VlCalculado2");
    // Selects the old price, so that the typed one replaces it instead of being added to it.
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(QStringLiteral("25,00"));
    if (!f5AtOnce) win.key(Qt::Key_Return);
    win.key(Qt::Key_F5);
    EXPECT_TRUE(win.dialogs().failures().empty()) << win.shownTexts().front();
    saved[f5AtOnce] = savedPrices(stores, "ESTROVAL");
  }
  // Two empty results would compare equal and prove nothing, and front() below needs a line.
  ASSERT_FALSE(saved[0].empty());
  EXPECT_NE(saved[0].front().find(" 25.00 "), std::string::npos) << saved[0].front();
  // Compares every line, so the table products must have followed the typed price in the same way
  // too.
  EXPECT_EQ(saved[1], saved[0]);
}

TEST_F(MainWindow, AltDownOpensTheStoreListWithoutChangingTheStore) {
  QtMainWindow win(stores, "ESTROVAL");
  // The store list is reached with Tab from the code field, since a click on it could open the
  // list by itself.
  win.click("eCodigo");
  win.key(Qt::Key_Tab);
  ASSERT_EQ(win.focused(), "eLojas");
  auto* list = win.widgetAs<QComboBox>("eLojas");
  // In a combo box Alt+Down opens the list, while Down alone would step to the next store. The
  // store is therefore checked in the model and in the widget.
  win.key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(win.w().eLojas->text(), "ESTROVAL");
  EXPECT_EQ(list->currentText(), QStringLiteral("ESTROVAL"));
  EXPECT_TRUE(list->view()->isVisible()) << "the list opens";
  // The key goes to the open list, not to the window, where Esc has a meaning of its own: the next
  // test uses it to get back to the code field.
  QTest::keyClick(list->view(), Qt::Key_Escape);
  EXPECT_FALSE(list->view()->isVisible());
  EXPECT_EQ(win.w().eLojas->text(), "ESTROVAL");
}

TEST_F(MainWindow, OnlyTheFocusedFieldShowsItsTextSelected) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  // Each field is clicked, changed and left with Enter, so that each has had the chance to keep a
  // selection behind.
  for (const char* field : {"eNF", "ePedido", "eIPI_Entrada", "eICMS_Entrada", "VlCalculado2", "VlCalculado1"}) {
    win.click(field);
    win.type(QStringLiteral("1"));
    win.key(Qt::Key_Return);
  }
  win.key(Qt::Key_Escape);
  ASSERT_EQ(win.focused(), "eCodigo");
  std::vector<std::string> selected;
  // An empty field has no selected text even when it has the focus, so the focus counts as well.
  // Any other field still showing a selection makes the list longer than the one name expected.
  for (QLineEdit* e : win.view().findChildren<QLineEdit*>())
    if (e->hasSelectedText() || e->hasFocus()) selected.push_back(e->objectName().toStdString());
  EXPECT_EQ(selected, std::vector<std::string>{"eCodigo"});
}

// One entry: the keys pressed, the text the field shows once left, and the number behind it.
struct Typed {
  const char* keys;
  const char* shownAfterExit;
  double value;
};

TEST_F(MainWindow, MoneyFieldsReadAThousandsDotAsMeantAndShowTheirValueFormattedAfterExit) {
  // With a comma present the dots group thousands: "1.234,56" is 1234.56. In "12.5" the lone dot
  // is the decimal mark, giving "12,50" and not 125.
  const Typed kTyped[] = {
      {"1.234,56", "1.234,56", 1234.56},
      {"12.5", "12,50", 12.5},
      {"100", "100,00", 100},
      {"1.234.567,8", "1.234.567,80", 1234567.8},
  };
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  for (const char* field : {"eNF", "ePedido"})
    for (const Typed& t : kTyped) {
      win.click(field);
      win.key(Qt::Key_A, Qt::ControlModifier);
      win.type(QString::fromUtf8(t.keys));
      // Leaving the field is what formats its text, so the checks come after the Tab.
      win.key(Qt::Key_Tab);
      EXPECT_EQ(win.text(field), t.shownAfterExit) << field << " typed " << t.keys;
      // The line edit must show the same text, and the model must hold the number, not just its
      // formatted form.
      EXPECT_EQ(win.widgetAs<QLineEdit>(field)->text().toStdString(), t.shownAfterExit) << field;
      EXPECT_DOUBLE_EQ(win.w().num(field).value(), t.value) << field << " typed " << t.keys;
    }
}

TEST_F(MainWindow, ACodeNotFoundLeavesNoOtherProductsNameInTheHeader) {
  QtMainWindow win(stores, "ESTROVAL");
  // An existing product comes first, so that the header has a name to lose when the missing code
  // is loaded.
  win.load(kProduct);
  ASSERT_FALSE(win.w().lblProduto->caption().empty());
  win.load(demo::kMissing);
  EXPECT_EQ(win.shownTexts().back(), "Código não encontrado");
  // Both the model's caption and the label on screen must be empty; a view that was not refreshed
  // would still show the old name.
  for (const char* header : {"lblCodigo", "lblProduto", "lblItens"}) {
    EXPECT_EQ(win.w().control(header).caption(), "") << header;
    EXPECT_EQ(win.widgetAs<QLabel>(header)->text(), QString()) << header;
  }
}

TEST_F(MainWindow, SavingTheFlagsShowsTheNewPromotionCodesAtOnce) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  EXPECT_TRUE(withModal(
      "FormFlags",
      [](qtview::FormView& dialog) {
        // The two values differ so that a swap would show: eFlag1's 3 must come out in
        // ePromoComissao and eFlag2's 7 in ePromoNumerica.
        for (auto [edit, value] : {std::pair{"eFlag1", "3"}, {"eFlag2", "7"}}) {
          QtMainWindow::clickWidget(dialog.widgetOf(edit));
          QTest::keyClick(dialog.widgetOf(edit), Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(dialog.widgetOf(edit), QString::fromLatin1(value));
        }
        QtMainWindow::clickWidget(dialog.widgetOf("btOk"));
      },
      [&] { win.click("btFlags"); }));
  EXPECT_EQ(win.text("ePromoNumerica"), "7");
  EXPECT_EQ(win.text("ePromoComissao"), "3");
  EXPECT_EQ(win.widgetAs<QLineEdit>("ePromoNumerica")->text(), QStringLiteral("7"));
  // Read from the database as well, since the fields alone would not prove that the flags were
  // saved.
  EXPECT_EQ(stores.queryInt(stores.storePath("ESTROVAL"), "select flag2 from n_promocao where produto = :p",
                            {{"p", kProduct}}),
            7);
}

TEST_F(MainWindow, AClickOnAFooterStoreRunsMouseDownClickAndMouseUpInThatOrder) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  std::vector<std::string> order;
  ui::RadioButton& arvel = *win.w().cArvel;
  // The window's own handlers are copied before they are replaced, and each recorder calls its
  // copy, so the click still does its normal work.
  auto down = arvel.onMouseDown;
  auto click = arvel.onClick;
  auto up = arvel.onMouseUp;
  arvel.onMouseDown = [&](ui::Control& c, ui::MouseButton b, ui::Shift s, int x, int y) {
    order.push_back("down");
    // A handler may be unset, and calling an empty one would throw.
    if (down) down(c, b, s, x, y);
  };
  arvel.onClick = [&](ui::Control& c) {
    order.push_back("click");
    if (click) click(c);
  };
  arvel.onMouseUp = [&](ui::Control& c, ui::MouseButton b, ui::Shift s, int x, int y) {
    order.push_back("up");
    if (up) up(c, b, s, x, y);
  };
  win.click("cArvel");
  // Comparing the whole list also catches a handler that runs twice or not at all.
  EXPECT_EQ(order, (std::vector<std::string>{"down", "click", "up"}));
  EXPECT_TRUE(arvel.checked());
}

// The date picker's calendar speaks Portuguese whatever the desktop's
// language: month and day names of pt_BR, the week from Sunday.
TEST_F(MainWindow, TheDatePickersCalendarIsInBrazilianPortuguese) {
  QtMainWindow win(stores, "KELDANOR");
  auto* date = win.widgetAs<QDateEdit>("eData");
  ASSERT_NE(date, nullptr);
  QCalendarWidget* calendar = date->calendarWidget();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->locale().monthName(8).toStdString(), "agosto");
  // Qt numbers the days from Monday as 1, so day 1 is "seg." even though the calendar's week
  // starts on Sunday.
  EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat).toStdString(), "seg.");
  EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
  // A fixed date keeps the picture the same whatever day the test runs.
  calendar->setSelectedDate(QDate(2026, 8, 14));
  calendar->resize(calendar->sizeHint());
  calendar->show();
  // Lets the calendar handle its show and layout events before it is photographed.
  QApplication::processEvents();
  EXPECT_TRUE(qtview::saveScreenshot(*calendar, std::string(PRELVANTO_SCREENSHOT_DIR) + "/date-picker-calendar.png"));
  calendar->hide();
}

}  // namespace
}  // namespace qtwindowtest
