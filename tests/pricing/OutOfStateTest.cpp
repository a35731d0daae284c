// The out-of-state check box refills the promotion row from the product's
// table products: out-of-state levels while checked, main-store levels when
// unchecked (the 50 000 family shows level 2 then, the others level 1).
#include <gtest/gtest.h>

#include "TestProducts.h"
#include "support/MainWindow.h"

namespace pricingtest {
namespace {

class OutOfStateTest : public testsupport::StoreTest {};

TEST_F(OutOfStateTest, CheckingShowsOutOfStatePricesAndUncheckingTheMainStoreOnes) {
  insertTestProducts(stores, stores.storePath("ESTROVAL"));
  testsupport::MainWindow window(stores, testsupport::opening().at("ESTROVAL").lenient());
  window.load(kNormal);
  // The product's own out-of-state prices in the "Valor p/ fora" column.
  expectFields(window, "vlrFora1=101,00 vlrFora2=106,00 vlrFora3=108,00 vlrFora4=111,00");

  // Two table products in the 50 000 family (5 000 001, 5 999 999) and two
  // in the 90 000 one (9 000 001, 9 999 999): the row shows the one the
  // database returned last, with its own prices.
  auto& w = window.w();
  auto pick = [](const std::string& label, const char* second, const char* ifSecond, const char* ifFirst) {
    return label == second ? std::string(ifSecond) : std::string(ifFirst);
  };

  w.chFora->click();
  ASSERT_TRUE(w.chFora->checked());
  EXPECT_EQ(w.Label90->caption(), "6000001");
  EXPECT_EQ(w.Label106->caption(), "7000001");
  EXPECT_EQ(w.Label118->caption(), "8000001");
  ASSERT_TRUE(w.Label84->caption() == "5000001" || w.Label84->caption() == "5999999") << w.Label84->caption();
  ASSERT_TRUE(w.Label121->caption() == "9000001" || w.Label121->caption() == "9999999") << w.Label121->caption();
  // Lorandiva1 (and Lorandiva2 for the second 60 000 value).
  expectFields(window, "eVlr50=" + pick(w.Label84->caption(), "5999999", "95,00", "91,00") +
                           " eVlr60=81,00 eVlr602=82,00 eVlr70=71,00 eVlr80=61,00 eVlr90=" +
                           pick(w.Label121->caption(), "9999999", "55,00", "51,00"));

  w.chFora->click();
  ASSERT_FALSE(w.chFora->checked());
  // Bravon2 for the 50 000 family, Bravon1 (and Bravon2) for the others:
  // the 70 000 price is level 1 here.
  expectFields(window, "eVlr50=" + pick(w.Label84->caption(), "5999999", "97,50", "98,00") +
                           " eVlr60=96,00 eVlr602=97,00 eVlr70=90,00 eVlr80=93,00 eVlr90=" +
                           pick(w.Label121->caption(), "9999999", "91,50", "92,00"));
}

TEST_F(OutOfStateTest, ProductWithoutTableProductsLeavesTheRowAsItWas) {
  insertTestProducts(stores, stores.storePath("ESTROVAL"));
  testsupport::MainWindow window(stores, testsupport::opening().at("ESTROVAL").lenient());
  window.load(kLineM);
  const std::string before = window.text("eVlr50") + window.text("eVlr70") + window.w().Label84->caption();
  window.w().chFora->click();
  EXPECT_EQ(window.text("eVlr50") + window.text("eVlr70") + window.w().Label84->caption(), before);
}

}  // namespace
}  // namespace pricingtest
