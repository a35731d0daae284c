// The change of each calculated price against "Atual", beside the
// calculated price: its text and colour for a table of prices, and the
// window's labels after a load, a typed 30-day price (and the prices derived
// from it) and a clear.
#include "pricing/PriceChange.h"

#include <string>

#include <gtest/gtest.h>

#include "support/MainWindow.h"
#include "TestProducts.h"

namespace pricingtest {
namespace {

// One row of the table: both prices in the order priceChange takes them, then the text and colour
// it must return.
struct ChangeCase {
  double calculated, current;
  const char* text;
  ui::Color color;
};

TEST(PriceChange, TextAndColourForATableOfPrices) {
  // The change is the difference over the current price, in percent with one decimal: 1234,56
  // against 1000 is 23,456, shown as +23,5%. The colour turns only beyond 10% either way, so 110
  // stays black while 110,1 is red and 89,9 green. A change that rounds to zero (100,04) shows no
  // sign, and a zero on either side gives an empty text in black.
  const ChangeCase cases[] = {
      {112.5, 100, "+12,5%", ui::colors::Red},   {100, 100, "0,0%", ui::colors::Black},
      {110, 100, "+10,0%", ui::colors::Black},   {110.1, 100, "+10,1%", ui::colors::Red},
      {90, 100, "-10,0%", ui::colors::Black},    {89.9, 100, "-10,1%", ui::colors::Green},
      {100.04, 100, "0,0%", ui::colors::Black},  {1234.56, 1000, "+23,5%", ui::colors::Red},
      {50, 0, "", ui::colors::Black},            {0, 50, "", ui::colors::Black},
  };
  for (const ChangeCase& c : cases) {
    const pricing::PriceChange change = pricing::priceChange(c.calculated, c.current);
    EXPECT_EQ(change.text, c.text) << c.calculated << " against " << c.current;
    EXPECT_EQ(change.color, c.color) << c.calculated << " against " << c.current;
  }
}

class PriceChangeWindow : public testsupport::StoreTest {};

TEST_F(PriceChangeWindow, TheLabelsFollowTheCalculatedAndTheCurrentPrices) {
  insertTestProducts(stores, stores.storePath("ESTROVAL"));
  testsupport::MainWindow window(stores, testsupport::opening().at("ESTROVAL").lenient());
  auto& w = window.w();
  const char* const labels[] = {"lblVariacao1", "lblVariacao2", "lblVariacao3",
                                "lblVariacao4", "lblVariacao5", "lblVariacao6"};
  for (const char* label : labels) EXPECT_EQ(w.control(label).caption(), "") << label;

  // Loaded, the calculated prices are the current ones
  // (100 / 105 / 107,50 / 110 / 110 / 115,50).
  window.load(kVipal);
  // The typed prices below are worked out from a current price of 105,00, so the test stops here
  // if the load gave another.
  ASSERT_EQ(window.text("vlAtual2"), "105,00");
  for (const char* label : labels) EXPECT_EQ(w.control(label).caption(), "0,0%") << label;

  window.fill("eNF", "60");
  window.fill("ePedido", "60");
  const struct {
    const char* typed;
    const char* shown;
    ui::Color color;
  } typed[] = {
      {"115,50", "+10,0%", ui::colors::Black}, {"115,60", "+10,1%", ui::colors::Red},
      {"94,50", "-10,0%", ui::colors::Black},  {"94,40", "-10,1%", ui::colors::Green},
      {"105", "0,0%", ui::colors::Black},
  };
  // Against 105,00, 115,50 is exactly 10% up and stays black, while 115,60 is 10,095% up and turns
  // red. The closing 105 follows a green row, so it also checks that the colour goes back to
  // black.
  for (const auto& t : typed) {
    window.fill("VlCalculado2", t.typed);
    EXPECT_EQ(w.lblVariacao2->caption(), t.shown) << t.typed;
    EXPECT_EQ(w.lblVariacao2->fontColor(), t.color) << t.typed;
  }
  // The derived prices' changes, each against its own current price.
  window.fill("VlCalculado2", "126");
  const struct {
    ui::NumericEdit* calculated;
    ui::NumericEdit* current;
    ui::Label* change;
  } rows[] = {{w.VlCalculado1, w.vlAtual1, w.lblVariacao1}, {w.VlCalculado3, w.vlAtual3, w.lblVariacao3},
              {w.VlCalculado4, w.vlAtual4, w.lblVariacao4}, {w.VlBalcao5, w.VlAtual5, w.lblVariacao5},
              {w.VlBalcao6, w.VlAtual6, w.lblVariacao6}};
  EXPECT_EQ(w.lblVariacao2->caption(), "+20,0%");
  for (const auto& row : rows) {
    // A price that was not derived would still equal its current one and pass below with 0,0%. The
    // expected text comes from priceChange itself, so the loop tests which pair each label reads,
    // not the format.
    ASSERT_NE(row.calculated->value(), row.current->value()) << row.change->name() << ": not derived";
    EXPECT_EQ(row.change->caption(), pricing::priceChange(row.calculated->value(), row.current->value()).text)
        << row.change->name();
  }

  // Clearing must bring back the empty captions seen before the first load, not 0,0%.
  ui::runEvent([&] { w.LimparCampos(); });
  for (const char* label : labels) EXPECT_EQ(w.control(label).caption(), "") << label;
  EXPECT_TRUE(window.dialogs().failures().empty());
}

}  // namespace
}  // namespace pricingtest
