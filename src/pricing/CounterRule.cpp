/*
 * Maps a store code to its counter price rule through a small table, with a narrower variant for
 * the batch built on the same lookup, so a new factor row reaches both.
 */
#include "pricing/CounterRule.h"

#include <algorithm>

#include "stores/StoreRegistry.h"

namespace pricing {

namespace {

struct CounterRuleRow {
  std::string_view store;
  CounterRule rule;
};

// The stores whose counter prices do not follow level 4.
constexpr CounterRuleRow kCounterRules[] = {
    {"ROLDAMIR", CounterRule::ByFactor},
    {"RDP-1", CounterRule::ByFactor},
    {"RD-QUIRO", CounterRule::ByFactor},
    {"RD-ESTROVA", CounterRule::FromLevels3And4},
};

// Checked at compile time: a misspelt code would otherwise match no store and let that store fall
// back to FromLevel4 silently.
constexpr bool everyRowIsAStore() {
  return std::all_of(std::begin(kCounterRules), std::end(kCounterRules),
                     [](const CounterRuleRow& row) { return stores::isStoreCode(row.store); });
}
static_assert(everyRowIsAStore(), "a counter rule row names a store code the registry does not hold");

}  // namespace

CounterRule counterRuleOf(std::string_view store) {
  for (const auto& row : kCounterRules)
    if (row.store == store) return row.rule;
  return CounterRule::FromLevel4;
}

// RDP-1 keeps ByFactor here, while FromLevels3And4 is turned into FromLevel4.
CounterRule batchCounterRuleOf(std::string_view store) {
  const CounterRule rule = counterRuleOf(store);
  return rule == CounterRule::ByFactor ? rule : CounterRule::FromLevel4;
}

}  // namespace pricing
