// Pricing from a wanted margin: at the price found the window's own margin
// reaches the target and one cent less it does not, for stores of different
// rule sets and products of different kinds; the found price is derived as
// leaving "30 dias" derives it; no purchase, no product and an unreachable
// margin leave the window as it was.
#include "pricing/TargetMargin.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/MainWindow.h"
#include "TestProducts.h"

namespace pricingtest {
namespace {

using pricing::MarginSearch;

class TargetMarginTest : public testsupport::StoreTest {
 protected:
  // A product loaded at `store` with a typed purchase: invoice and order
  // 100, IPI 10, freight 2.
  std::unique_ptr<testsupport::MainWindow> purchase(const std::string& store, int code) {
    if (withProducts_.insert(store).second) insertTestProducts(stores, stores.storePath(store));
    auto window = std::make_unique<testsupport::MainWindow>(stores, testsupport::opening().at(store).lenient());
    window->load(code);
    window->fill("eNF", "100");
    window->fill("ePedido", "100");
    window->fill("eIPI_Entrada", "10");
    window->fill("eFrete", "2");
    return window;
  }

 private:
  std::set<std::string> withProducts_;
};

struct Case {
  const char* store;
  int code;
  double target;
};

TEST_F(TargetMarginTest, TheFoundPriceIsTheSmallestCentReachingTheTarget) {
  const Case cases[] = {
      {"BRAVON", kNormal, 20},     {"ESTROVAL", kNormal, 15},   {"ROLDAMIR", kLineM60, 30},
      {"ARVEL", kTyreM, 12.5},     {"KELDANOR", kGrease, 25},    {"RDP-1", kBicycle, 18},
      {"RD-ESTROVA", kPaint, 22},  {"DUNAVERA", kImported, 10}, {"BRAVON", kTable50, 8},
      {"ESTROVAL", kCamaraM, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " " + std::to_string(c.code) + " target " + std::to_string(c.target));
    auto window = purchase(c.store, c.code);
    const MarginSearch found = pricing::applyTargetMargin(window->w(), c.target);
    ASSERT_EQ(found.outcome, MarginSearch::Outcome::Found);
    // The window shows the price found and its own margin for it.
    EXPECT_DOUBLE_EQ(window->w().VlCalculado2->value(), found.price);
    EXPECT_GE(window->w().eLucro->value(), c.target);
    EXPECT_DOUBLE_EQ(window->w().eLucro->value(), found.margin);
    // Typed by hand, the same price gives the same margin; one cent less
    // gives less than the target.
    auto cents = [](double p) {
      std::string s = std::to_string(std::llround(p * 100));
      while (s.size() < 3) s.insert(0, "0");
      return s.insert(s.size() - 2, ",");
    };
    window->fill("VlCalculado2", cents(found.price - 0.01));
    EXPECT_LT(window->w().eLucro->value(), c.target);
    window->fill("VlCalculado2", cents(found.price));
    EXPECT_DOUBLE_EQ(window->w().eLucro->value(), found.margin);
  }
}

TEST_F(TargetMarginTest, TheFoundPriceDerivesTheOtherPricesAsLeavingThirtyDaysDoes) {
  const char* const fields[] = {"VlCalculado1", "VlCalculado2", "VlCalculado3", "VlCalculado4", "VlBalcao5",
                                "VlBalcao6",    "eCusto",       "eLucro",       "eFilial"};
  std::map<std::string, std::string> byMargin;
  {
    auto window = purchase("ESTROVAL", kNormal);
    ASSERT_EQ(pricing::applyTargetMargin(window->w(), 20).outcome, MarginSearch::Outcome::Found);
    for (const char* field : fields) byMargin[field] = window->text(field);
  }
  auto byHand = purchase("ESTROVAL", kNormal);
  byHand->fill("VlCalculado2", byMargin["VlCalculado2"]);
  for (const char* field : fields) EXPECT_EQ(byMargin[field], byHand->text(field)) << field;
}

TEST_F(TargetMarginTest, NothingToSearchLeavesTheWindowAsItWas) {
  auto window = purchase("BRAVON", kNormal);
  window->fill("VlCalculado2", "200");
  const std::string margin = window->text("eLucro");
  // No price reaches a margin of 99 %: the sale's own taxes take more.
  EXPECT_EQ(pricing::applyTargetMargin(window->w(), 99).outcome, MarginSearch::Outcome::Unreachable);
  EXPECT_EQ(window->text("VlCalculado2"), "200,00");
  EXPECT_EQ(window->text("eLucro"), margin);

  // Disabled as a protected promotion's prices are for a user without the
  // right: nothing is searched or written.
  window->w().VlCalculado2->setEnabled(false);
  EXPECT_EQ(pricing::applyTargetMargin(window->w(), 20).outcome, MarginSearch::Outcome::PriceLocked);
  EXPECT_EQ(window->text("VlCalculado2"), "200,00");

  testsupport::MainWindow empty(stores, testsupport::opening().at("BRAVON").lenient());
  EXPECT_EQ(pricing::applyTargetMargin(empty.w(), 20).outcome, MarginSearch::Outcome::NoProduct);

  testsupport::MainWindow noPurchase(stores, testsupport::opening().at("BRAVON").lenient());
  noPurchase.load(kNormal);
  EXPECT_EQ(pricing::applyTargetMargin(noPurchase.w(), 20).outcome, MarginSearch::Outcome::NoPurchase);
}

// The window's field: F8 from any field focuses "Margem desejada %" with its
// text selected, the margin typed over it and Enter give the prices the
// command gives; a margin no price reaches brings its box and changes
// nothing.
TEST_F(TargetMarginTest, FEightTypingAndEnterInTheWindowGiveTheCommandsPrices) {
  const char* const fields[] = {"VlCalculado1", "VlCalculado2", "VlCalculado3", "VlCalculado4",
                                "VlBalcao5",    "VlBalcao6",    "eCusto",       "eLucro"};
  auto byCommand = purchase("ROLDAMIR", kNormal);
  ASSERT_EQ(pricing::applyTargetMargin(byCommand->w(), 18.5).outcome, MarginSearch::Outcome::Found);

  auto byKeys = purchase("ROLDAMIR", kNormal);
  const std::size_t boxesBefore = byKeys->shown().size();
  byKeys->focus("eFrete");
  byKeys->press(ui::Key::F8);
  ASSERT_EQ(byKeys->focused(), "eMargemDesejada");
  byKeys->typeKeys("9");  // replaces the selected text
  byKeys->press(ui::Key::F8);
  byKeys->typeKeys("18.5");
  EXPECT_EQ(byKeys->text("eMargemDesejada"), "18,5");
  byKeys->press(ui::Key::Enter);
  for (const char* field : fields) EXPECT_EQ(byKeys->text(field), byCommand->text(field)) << field;
  EXPECT_EQ(byKeys->shown().size(), boxesBefore);

  const std::string price = byKeys->text("VlCalculado2");
  byKeys->press(ui::Key::F8);
  byKeys->typeKeys("99");
  byKeys->press(ui::Key::Enter);
  EXPECT_EQ(byKeys->shownCount("Nenhum preço de 30 dias alcança a margem desejada."), 1);
  EXPECT_EQ(byKeys->text("VlCalculado2"), price);
  EXPECT_TRUE(byKeys->dialogs().failures().empty());

  testsupport::MainWindow empty(stores, testsupport::opening().at("BRAVON").lenient());
  empty.press(ui::Key::F8);
  empty.typeKeys("20");
  empty.press(ui::Key::Enter);
  EXPECT_EQ(empty.shownCount("Carregue um produto antes da margem desejada."), 1);
}

}  // namespace
}  // namespace pricingtest
