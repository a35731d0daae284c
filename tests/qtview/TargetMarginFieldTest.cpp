// "Margem desejada %" in the Qt window: F8 from a purchase field, the margin
// typed and Enter, as real key events on the real widgets, price the product
// as the command does; the widgets show the prices found.
#include <QLineEdit>
#include <gtest/gtest.h>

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

// The margin typed for one product is not shown beside the next one: a load,
// by its code or of a code not found, empties the field.
TEST_F(TargetMarginField, ALoadOfAnotherCodeEmptiesTheMarginTyped) {
  QtMainWindow win(stores, "ESTROVAL");
  for (long long next : {kProduct, 99999999LL}) {
    win.load(schema::demo::kWalkThrough);
    win.click("eNF");
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(QStringLiteral("100"));
    win.key(Qt::Key_Return);
    win.key(Qt::Key_F8);
    win.type(QStringLiteral("30"));
    win.key(Qt::Key_Return);
    ASSERT_EQ(win.text("eMargemDesejada"), "30,00");
    win.load(next);
    EXPECT_EQ(win.text("eMargemDesejada"), "0,00") << next;
    EXPECT_EQ(win.widgetAs<QLineEdit>("eMargemDesejada")->text().toStdString(), "0,00") << next;
  }
}

}  // namespace
}  // namespace qtwindowtest
