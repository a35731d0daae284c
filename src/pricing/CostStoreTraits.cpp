/*
 * Looks up a store's departures from the shared cost steps in a fixed table, whose rows name only
 * the flags they turn on; the others stay false by the struct's defaults.
 */
#include "pricing/CostStoreTraits.h"

#include <algorithm>
#include <iterator>

#include "stores/StoreRegistry.h"

namespace pricing {

namespace {

constexpr CostStoreTraits kCostStoreTraits[] = {
    {.store = "BRAVON", .creditRateOutsideM = true},
    {.store = "DUNAVERA", .greaseWithoutEntryIpi = true},
    {.store = "ESTROVAL",
     .greaseWithoutEntryIpi = true,
     .greaseWithoutEntryIcms = true,
     .importedMBranchWithoutIcms = true},
    {.store = "ARVEL",
     .greaseWithoutEntryIpi = true,
     .catOfOrder = true,
     .halfOutputIpiForImported = true,
     .catReducesOutputIcms = true},
    {.store = "RD-QUIRO", .bicycleWithoutSt = true},
};

constexpr CostStoreTraits kNoTurns{};

// Evaluated during compilation, so a mistyped code stops the build instead of leaving a row that
// never matches.
constexpr bool everyRowIsAStore() {
  return std::all_of(std::begin(kCostStoreTraits), std::end(kCostStoreTraits),
                     [](const CostStoreTraits& row) { return stores::isStoreCode(row.store); });
}
static_assert(everyRowIsAStore(), "a cost trait row names a store code the registry does not hold");

}  // namespace

// The reference points at static data, so a caller may hold it.
const CostStoreTraits& costTraitsOf(std::string_view store) {
  for (const auto& row : kCostStoreTraits)
    if (row.store == store) return row;
  return kNoTurns;
}

}  // namespace pricing
