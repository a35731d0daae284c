// "Margem desejada %" in the Qt window: F8 from a purchase field, the margin
// typed and Enter, as real key events on the real widgets, price the product
// as the command does; the widgets show the prices found.
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QtMainWindow.h"
#include "pricing/TargetMargin.h"
#include "schema/DemoCatalogue.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

// The ordinary product of the walk-through at ESTROVAL.
constexpr long long kProduct = 1104052;

class TargetMarginField : public testsupport::StoreTest {};

TEST_F(TargetMarginField, FEightTheMarginAndEnterPriceTheProductForIt) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  for (auto [field, value] : {std::pair{"eNF", "100"}, {"ePedido", "100"}, {"eFrete", "2"}}) {
    win.click(field);
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(QString::fromLatin1(value));
    win.key(Qt::Key_Return);
  }
  const std::size_t boxesBefore = win.dialogs().shown().size();
  win.key(Qt::Key_F8);
  ASSERT_EQ(win.focused(), "eMargemDesejada");
  EXPECT_TRUE(win.widgetAs<QLineEdit>("eMargemDesejada")->hasFocus());
  win.type(QStringLiteral("21.5"));
  win.key(Qt::Key_Return);
  EXPECT_EQ(win.dialogs().shown().size(), boxesBefore) << win.shownTexts().back();
  const std::string price = win.text("VlCalculado2");
  const std::string counter = win.text("VlBalcao6");
  EXPECT_GE(win.w().eLucro->value(), 21.5);
  EXPECT_EQ(win.widgetAs<QLineEdit>("VlCalculado2")->text().toStdString(), price);

  // The command on the same purchase finds the same price and derives the
  // same prices from it.
  const pricing::MarginSearch found = pricing::applyTargetMargin(win.w(), 21.5);
  ASSERT_EQ(found.outcome, pricing::MarginSearch::Outcome::Found);
  EXPECT_DOUBLE_EQ(win.w().VlCalculado2->value(), found.price);
  EXPECT_EQ(win.text("VlCalculado2"), price);
  EXPECT_EQ(win.text("VlBalcao6"), counter);
}

// After Enter the field is empty again, whether the margin was applied (the
// focus goes on to "A Vista") or refused (the box says why, the focus
// stays); an old margin is never applied by walking on with Enter. A load
// of another code finds it empty too.
TEST_F(TargetMarginField, EnterEmptiesTheMarginAppliedOrRefused) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(schema::demo::kWalkThrough);
  win.click("eNF");
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type(QStringLiteral("100"));
  win.key(Qt::Key_Return);
  win.key(Qt::Key_F8);
  win.type(QStringLiteral("30"));
  win.key(Qt::Key_Return);
  EXPECT_EQ(win.focused(), "VlCalculado1");
  EXPECT_EQ(win.text("eMargemDesejada"), "");
  EXPECT_EQ(win.widgetAs<QLineEdit>("eMargemDesejada")->text().toStdString(), "");
  const std::string price = win.text("VlCalculado2");

  win.key(Qt::Key_F8);
  win.type(QStringLiteral("99"));
  win.key(Qt::Key_Return);
  EXPECT_EQ(win.shownTexts().back(), "Nenhum preço de 30 dias alcança a margem desejada.");
  EXPECT_EQ(win.focused(), "eMargemDesejada");
  EXPECT_EQ(win.text("eMargemDesejada"), "");
  EXPECT_EQ(win.widgetAs<QLineEdit>("eMargemDesejada")->text().toStdString(), "");
  EXPECT_EQ(win.text("VlCalculado2"), price);

  win.load(kProduct);
  EXPECT_EQ(win.text("eMargemDesejada"), "");
}

// The field in the walk: Tab from "30 dias" enters it, Shift+Tab goes back
// to "30 dias", Enter on an empty field goes on to "A Vista"; Alt+M, the
// mnemonic its caption underlines, reaches it from anywhere.
TEST_F(TargetMarginField, TabShiftTabEnterAndAltMReachAndLeaveIt) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  win.click("VlCalculado2");
  win.key(Qt::Key_Tab);
  EXPECT_EQ(win.focused(), "eMargemDesejada");
  win.key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(win.focused(), "VlCalculado2");
  win.key(Qt::Key_Return);
  EXPECT_EQ(win.focused(), "eMargemDesejada");
  win.key(Qt::Key_Return);
  EXPECT_EQ(win.focused(), "VlCalculado1");
  win.click("eNF");
  win.key(Qt::Key_M, Qt::AltModifier);
  EXPECT_EQ(win.focused(), "eMargemDesejada");
  EXPECT_TRUE(win.widgetAs<QLineEdit>("eMargemDesejada")->hasFocus());
  EXPECT_TRUE(win.dialogs().failures().empty());
}

// "Custo de Saída", "Lucro" and "Todas as lojas (F7)" are tab stops, as
// "Histórico (F9)" is.
TEST_F(TargetMarginField, CostMarginAndTheStoresButtonAreTabStops) {
  QtMainWindow win(stores, "ESTROVAL");
  win.load(kProduct);
  std::vector<std::string> visited;
  for (int i = 0; i < 120 && (visited.empty() || visited.back() != "eData"); ++i) {
    win.key(Qt::Key_Tab);
    visited.push_back(win.focused());
  }
  for (const char* stop : {"eCusto", "eLucro", "btLojas", "btHistorico", "eMargemDesejada"})
    EXPECT_NE(std::find(visited.begin(), visited.end(), stop), visited.end()) << stop;
  const auto at = [&](const char* name) { return std::find(visited.begin(), visited.end(), name) - visited.begin(); };
  EXPECT_EQ(at("eMargemDesejada"), at("VlCalculado2") + 1);
  EXPECT_EQ(at("eLucro"), at("eCusto") + 1);
}

}  // namespace
}  // namespace qtwindowtest
