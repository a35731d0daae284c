#pragma once
// The counter prices (levels 5 and 6) by store: which stores derive them
// from the counter factor of the 30-day price, which from the 60- and 90-day
// levels, and the markup of level 6 over level 5 in each case. Data rows in
// CounterRule.cpp, read by the window's price levels, the batch's price rule
// and the demo set-up alike.
#include <string_view>

namespace pricing {

enum class CounterRule {
  FromLevel4,       // B5 := P4; B6 := B5 × kCounterMarkupOfLevel4
  ByFactor,         // B5 := P2 × factorCounter(P2); B6 := B5 × kCounterMarkupOfFactor
  FromLevels3And4,  // B5 := P3; B6 := P4
};

inline constexpr double kCounterMarkupOfLevel4 = 1.05;
inline constexpr double kCounterMarkupOfFactor = 1.1;

// The rule of a store code (exact text); FromLevel4 for a store without a
// row and for any text that is no store.
CounterRule counterRuleOf(std::string_view store);

// The rule the batch's price rule applies: it knows only the factor stores,
// so every other store (RD-ESTROVA included) follows level 4 there.
CounterRule batchCounterRuleOf(std::string_view store);

}  // namespace pricing
