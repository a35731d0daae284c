#pragma once
// What the shared steps of the cost build-up (CostBuildUp.h) do differently
// at some stores, one data row per store that differs (CostStoreTraits.cpp);
// every other store takes none of these turns.
#include <string_view>

namespace pricing {

struct CostStoreTraits {
  std::string_view store;
  bool greaseWithoutEntryIpi = false;       // grease and oil: entry IPI locked at 0
  bool bicycleWithoutSt = false;            // a "BICICLETA" that is not electric: ST 0
  bool creditRateOutsideM = false;          // outside line M, no grease: a credit rate above 0 becomes 3.5
  bool greaseWithoutEntryIcms = false;      // grease and oil: ICMS credit rate 0
  bool catOfOrder = false;                  // CAT 50, or from the invoice when the order differs
  bool halfOutputIpiForImported = false;    // imported: output IPI at half the product's rate
  bool catReducesOutputIcms = false;        // the CAT also reduces the output ICMS
  bool importedMBranchWithoutIcms = false;  // line M, imported: the branch value leaves the ICMS out
};

// The row of a store code (exact text); a row without any turn for any
// other text.
const CostStoreTraits& costTraitsOf(std::string_view store);

}  // namespace pricing
