#pragma once
// The large catalogue of `prelvanto demo-setup --scale N`, for benchmarks:
// the demo of DemoData.h plus generated products and a year of generated
// sales, so that lookups meet the volumes of a real store.
//
// At scale N each store database holds, beside the demo rows, N x 1 000
// generated ordinary products (a fifth of them with a table product, half
// of them calculated before, a third with flags, most with arrivals) and
// N x 10 000 generated order lines over the last 380 days. At 100: 100 000
// products and a million order lines per store. One line in a hundred is a
// sale of the walk-through product (demo::kWalkThrough) or of its table
// products, so that product has a year of sales to show.
//
// Generated ordinary codes take last six digits that no demo product uses,
// so the table product codes built from them never clash.
#include "platform/Date.h"

namespace db {
class Database;
}

namespace schema {

// The largest scale: the generated codes need distinct last six digits.
inline constexpr int kMaxDemoScale = 900;

struct ScaledSize {
  int products = 0;    // generated ordinary products
  int orderLines = 0;  // generated order lines
};
// What scale N adds (nothing for N <= 0).
ScaledSize scaledSize(int scale);

// Adds the generated rows of `scale` to a store database that seedStore has
// filled for storeIndex; nothing for scale <= 0. Dates count back from
// `today`. The database must be connected; rows are inserted with one
// prepared statement per table and committed every few thousand rows, so a
// failure leaves the batches before it committed (the demo set-up makes
// the database under a temporary name and drops it then). Deterministic: the
// same store, scale and day give the same rows. Throws db::DbError and
// std::out_of_range (scale above kMaxDemoScale, bad store index).
void seedScaledCatalogue(db::Database& database, int storeIndex, int scale, platform::Date today);

// Recomputes the selectivity of every index of the database's own tables
// (SET STATISTICS INDEX), as the engine keeps the figures of the time an
// index was made: after filling an empty database the optimizer would
// otherwise plan with the figures of empty tables. seedScaledCatalogue ends
// with it. The database must be connected. Throws db::DbError.
void recomputeIndexStatistics(db::Database& database);

}  // namespace schema
