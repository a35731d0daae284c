// Filling a store database with its demo data: the product rows first,
// then each part written from them (DemoStoreSeed.h), in one transaction.
#include "schema/DemoData.h"

#include <stdexcept>
#include <string>

#include "db/Database.h"
#include "db/Transaction.h"
#include "schema/DemoStoreSeed.h"
#include "schema/DemoStores.h"

namespace schema {

void seedStore(db::Database& database, int storeIndex, const SeedOptions& options) {
  if (storeIndex < 0 || storeIndex >= kStoreCount)
    throw std::out_of_range("store index " + std::to_string(storeIndex));
  db::Transaction tra(database);
  const seed::StoreSeed seed{tra, storeIndex, options.today.value_or(platform::Date::today()),
                             seed::productRows(storeIndex)};
  tra.start();
  seed::insertProducts(seed);
  seed::insertPromotionRows(seed);
  seed::insertFlags(seed);
  seed::insertCalculations(seed);
  seed::insertSales(seed);
  seed::insertArrivals(seed);
  tra.commit();
}

}  // namespace schema
