#pragma once
// The prices a save of an ordinary product gives each of its table
// products, from the ordinary product's prices as the save starts. Pure
// arithmetic: the save run writes them as computed, unrounded, and the demo
// set-up prices its table products with them.
#include <optional>

#include "persist/Records.h"
#include "stores/ProductFamily.h"

namespace persist {

// With b = level 1 less 7 %:
//   50 000: level 1 = b less 3 %, each next level 1 % above the one before,
//           the counter prices level 4 and level 4 * 1.1;
//   60 000: b * 0.99 on every level;
//   70 000: b, b * 1.01, b * 1.02, b * 1.03, b * 1.03, b * 1.13;
//   80 000: `nivel2Da50000` on every level when given (the save priced both
//           the 50 000 and the 70 000 table), else b * 0.99 * 0.99;
//   90 000 and ordinary: the ordinary prices as they are.
// PricesOfTable(T60000, {100, ...}, {}) gives 92.07 on every level.
PriceSet PricesOfTable(stores::Family family, const PriceSet& ordinary, std::optional<double> level2Of50000);

}  // namespace persist
