// The product rows of a store's demo data and their prices.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persist/TablePrices.h"
#include "pricing/CostBuildUp.h"
#include "pricing/CounterRule.h"
#include "pricing/PriceLevels.h"
#include "schema/DemoStoreSeed.h"
#include "schema/DemoStores.h"
#include "stores/ProductFamily.h"
#include "workspace/ProductKind.h"

namespace schema::seed {
namespace {

// Price level of each store against the main store.
constexpr std::array<double, kStoreCount> kStorePriceFactor{
    1.00, 1.02, 0.99, 1.01, 1.03, 0.98, 1.02, 1.04, 1.01, 0.97, 1.00, 1.02, 0.99};

// The two counter prices as the store's rule derives them.
void counterPrices(Prices& prices, int storeIndex) {
  // Levels 2 to 4 (p[1] to p[3]) must be filled before this runs, since both counter prices, p[4]
  // and p[5], are derived from them. Which levels count depends on the store's rule.
  std::string_view store = kStores[storeIndex].code;
  double p2 = prices.p[1];
  switch (pricing::counterRuleOf(store)) {
    case pricing::CounterRule::ByFactor:
      // The second counter price is built on the first one after rounding, so the two stay
      // consistent to the cent as stored.
      prices.p[4] = round2(p2 * pricing::factorCounter(p2));
      prices.p[5] = round2(prices.p[4] * pricing::kCounterMarkupOfFactor);
      break;
    case pricing::CounterRule::FromLevels3And4:
      prices.p[4] = prices.p[2];
      prices.p[5] = prices.p[3];
      break;
    case pricing::CounterRule::FromLevel4:
      prices.p[4] = prices.p[3];
      prices.p[5] = round2(prices.p[4] * pricing::kCounterMarkupOfLevel4);
      break;
  }
}

// Level 2 is the catalogue price times the store's factor, rounded first; the other levels are
// percentages of that rounded value. For a preco of 100.00 at store index 1 (factor 1.02), p[1] is
// 102.00, p[0] 97.41, p[2] 104.55 and p[3] 107.10. The counter prices come last because they read
// these levels.
Prices ordinaryPrices(const DemoProduct& product, int storeIndex) {
  Prices prices;
  double p2 = round2(product.preco * kStorePriceFactor[storeIndex]);
  prices.p[1] = p2;
  prices.p[0] = round2(p2 - p2 * 0.045);
  prices.p[2] = round2(p2 + p2 * 0.025);
  prices.p[3] = round2(p2 + p2 * 0.05);
  counterPrices(prices, storeIndex);
  return prices;
}

// The prices a save of the ordinary product gives its table product.
Prices tablePrices(const DemoProduct& product, const Prices& ordinary, int familyFirstCode) {
  const std::optional<stores::Family> family = stores::familyOf(familyFirstCode);
  // A code that belongs to no family keeps the ordinary prices unchanged.
  if (!family) return ordinary;
  // The save run prices the 80 000 table after the 50 000 one, from its
  // level 2, when it priced both the 50 000 and the 70 000 table.
  std::optional<double> level2Of50000;
  // The 50 000 level 2 is passed on unrounded, and only when the product has both the 50 000 and
  // the 70 000 table. In the other cases the optional stays empty.
  if (*family == stores::Family::T80000 && (product.families & kFamily50000) && (product.families & kFamily70000))
    level2Of50000 = persist::PricesOfTable(stores::Family::T50000, ordinary.p, std::nullopt)[1];
  Prices prices;
  prices.p = persist::PricesOfTable(*family, ordinary.p, level2Of50000);
  for (double& v : prices.p) v = round2(v);
  return prices;
}

// One quantity for each of the four price levels. A code outside these four families, such as the
// 90 000 one, gets 1 for each level.
std::array<int, 4> tableQuantities(int familyFirstCode) {
  switch (familyFirstCode) {
    case stores::firstCode(stores::Family::T50000): return {3, 6, 12, 12};
    case stores::firstCode(stores::Family::T60000): return {10, 10, 10, 10};
    case stores::firstCode(stores::Family::T70000): return {2, 4, 6, 8};
    case stores::firstCode(stores::Family::T80000): return {5, 5, 5, 5};
    default: return {1, 1, 1, 1};
  }
}

}  // namespace

// Each catalogue product gives its ordinary row, followed by one row for each family whose bit is
// set in p.families. The rows hold a pointer to the catalogue entry, not a copy, so the catalogue
// must outlive them.
std::vector<ProductRow> productRows(int storeIndex) {
  std::vector<ProductRow> rows;
  for (const DemoProduct& p : demoCatalogue()) {
    Rng rng(storeIndex, p.codigo, kStock);
    ProductRow ordinary{&p, p.codigo, 0, ordinaryPrices(p, storeIndex)};
    // The condition covers the whole "or" expression: no stock when the product is marked so or in
    // 8 cases of 100, otherwise 1 to 60 pieces. A product marked withoutStock skips the draw,
    // which shifts its later draws but not those of other products, as each has its own Rng.
    ordinary.estoque = p.withoutStock || rng.chance(8) ? 0 : 1 + rng.below(60);
    ordinary.quant = {rng.chance(30) ? 10 : 0, 0, 0, 0};
    double p2 = ordinary.prices.p[1];
    // The output cost is 66 to 75 percent of level 2: with p2 at 102.00 and a draw of 4 it is
    // 71.40.
    ordinary.costOutput = round2(p2 * (0.66 + rng.below(10) / 100.0));
    ordinary.costBranch = round2(p2 * 0.61);
    ordinary.priceFactory = round2(p2 * 0.52);
    rows.push_back(ordinary);
    for (const DemoFamilyInfo& family : demoFamilies()) {
      if (!(p.families & family.bit)) continue;
      ProductRow table{&p, tableProductCode(family.firstCode, p.codigo), family.firstCode,
                       tablePrices(p, ordinary.prices, family.firstCode)};
      counterPrices(table.prices, storeIndex);
      // The 90 000 table takes all six ordinary prices, counter prices included. This must come
      // before t2 is read, because the output cost below follows the final level 2.
      if (family.firstCode == stores::firstCode(stores::Family::T90000)) table.prices = ordinary.prices;
      table.quant = tableQuantities(family.firstCode);
      double t2 = table.prices.p[1];
      table.costOutput = round2(t2 * 0.78);
      table.costBranch = ordinary.costBranch;
      table.priceFactory = ordinary.priceFactory;
      rows.push_back(table);
    }
  }
  return rows;
}

// The rate depends on the price table of codigo and on the kind classified from name, maker and
// class. Pass the row's own code, not the reference code, or a table product gets the ordinary
// product's table.
double expenseRate(const DemoProduct& p, int codigo) {
  workspace::ProductAttributes kind;
  workspace::ClassifyProduct(p.nome + " " + p.fabricante, p.nome, p.classId, kind);
  return pricing::DespesaTabela(std::string(stores::priceTableOf(codigo)), kind);
}

}  // namespace schema::seed
