/*
 * Derives a table product's six prices from level 1 of the ordinary product alone; its other five
 * levels count only where the set is returned unchanged. Nothing is rounded between steps, so the
 * factors compound at full precision.
 */
#include "persist/TablePrices.h"

#include "pricing/Arithmetic.h"

namespace persist {

PriceSet PricesOfTable(stores::Family family, const PriceSet& ordinary, std::optional<double> level2Of50000) {
  using stores::Family;
  const double level1 = ordinary[0];
  const double base = level1 - pricing::percentOf(7, level1);
  auto all = [](double v) { return PriceSet{v, v, v, v, v, v}; };
  switch (family) {
    case Family::T50000: {
      const double p1 = base - pricing::percentOf(3, base);
      const double p2 = p1 * 1.01, p3 = p2 * 1.01, p4 = p3 * 1.01;
      return {p1, p2, p3, p4, p4, p4 * 1.1};
    }
    case Family::T60000: return all(base * 0.99);
    case Family::T70000: return {base, base * 1.01, base * 1.02, base * 1.03, base * 1.03, base * 1.13};
    // From level 1 = 100 without a given price: 93 * 0.99 * 0.99 = 91.1493.
    case Family::T80000: return level2Of50000 ? all(*level2Of50000) : all(base * 0.99 * 0.99);
    case Family::Ordinary:
    case Family::T90000: break;
  }
  return ordinary;
}

}  // namespace persist
