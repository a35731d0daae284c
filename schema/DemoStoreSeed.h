#pragma once
// The parts a store's demo data is written in (seedStore, DemoData.h): each
// writes its tables from the store's product rows, in the transaction of the
// whole seeding. Every part keys its random sequences by the store, a code and
// what the sequence is for (Salt), so the rows are the same on every run.
#include <array>
#include <string>
#include <vector>

#include "db/Transaction.h"
#include "platform/Date.h"
#include "platform/DecimalText.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoRng.h"

namespace schema::seed {

using Rng = DemoRng;
using platform::Date;
using platform::DateTime;

// What the key of a generator is for, so that sequences do not repeat.
enum Salt : int { kStock = 1, kCalc, kCalcDay, kTable, kFlags, kOrder, kArrival, kQuant, kLog, kHistory };

// Demo amounts are kept at two decimals, as a two-decimal field shows them.
inline double round2(double x) { return platform::roundedShortestDecimal(x, 2); }

// The six price levels of a product row.
struct Prices {
  std::array<double, 6> p{};
};

// One row of Produtos as the store holds it.
struct ProductRow {
  const DemoProduct* product;
  int codigo;
  int familyFirstCode;  // 0 for the ordinary product
  Prices prices;
  std::array<int, 4> quant{};
  int estoque = 0;
  double costOutput = 0, costBranch = 0, priceFactory = 0;
};

// What every part is written with.
struct StoreSeed {
  db::Transaction& tra;
  int store;  // registry order (DemoStores.h)
  platform::Date today;
  std::vector<ProductRow> rows;  // ordinary products, each followed by its table products

  const ProductRow* row(int codigo) const {
    for (const ProductRow& r : rows)
      if (r.codigo == codigo) return &r;
    return nullptr;
  }
};

// The store's product rows: each catalogue product at the store's price
// level, with its stock and costs, followed by its table products priced as
// a save prices them (DemoProductRows.cpp).
std::vector<ProductRow> productRows(int storeIndex);
// The expense percentage of a row's price table, as the save run takes it.
double expenseRate(const DemoProduct& p, int codigo);

// Produtos (DemoProducts.cpp).
void insertProducts(const StoreSeed& seed);
// Tabela, the promotion rows, and n_promocao, the flags (DemoPromotions.cpp).
void insertPromotionRows(const StoreSeed& seed);
void insertFlags(const StoreSeed& seed);
// Calculo, log_calculo and the price history (DemoCalculations.cpp).
void insertCalculations(const StoreSeed& seed);
// A year of sales orders and transfers (DemoSales.cpp).
void insertSales(const StoreSeed& seed);
// The purchase arrivals and their summary (DemoArrivals.cpp).
void insertArrivals(const StoreSeed& seed);

}  // namespace schema::seed
