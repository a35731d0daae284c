/*
 * Finds a price by running the window's calculation at trial prices: doubling until the margin
 * reaches the target, then halving the gap in whole cents. This relies on a margin that does not
 * fall as the price rises. findPriceForMargin puts the old price back, and applyTargetMargin then
 * writes the one found.
 */
#include "pricing/TargetMargin.h"

#include <cmath>

#include "pricing/StoreRules.h"
#include "ui/Rounding.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// The margin the window computes at a 30-day price of `cents`.
double marginAt(workspace::TFormPrincipal& w, long long cents) {
  writeField(*w.VlCalculado2, static_cast<double>(cents) / 100);
  w.CalcularPrecos();
  return w.eLucro->value();
}

}  // namespace

MarginSearch findPriceForMargin(workspace::TFormPrincipal& w, double target) {
  MarginSearch result;
  if (!workspace::state().ProdutoCarregado || w.CodeTyped() <= 0 || !ruleSetNameOf(w.eLojas->text())) {
    result.outcome = MarginSearch::Outcome::NoProduct;
    return result;
  }
  const double before = w.VlCalculado2->value();
  // Its destructor runs on each return below and on an exception, so the old price is recalculated
  // either way.
  struct Restore {
    workspace::TFormPrincipal& w;
    double price;
    ~Restore() {
      writeField(*w.VlCalculado2, price);
      w.CalcularPrecos();
    }
  } restore{w, before};

  // Refreshes eValorFabrica for the present purchase before it is tested.
  marginAt(w, std::max(1LL, std::llround(before * 100)));
  if (w.eValorFabrica->value() <= 0) {
    result.outcome = MarginSearch::Outcome::NoPurchase;
    return result;
  }
  // lo: a price below the target's (or none, 0); hi: one that reaches it.
  const long long highest = std::llround(kHighestPrice * 100);
  // If 350 cents is the answer, hi goes 100, 200, 400 and lo ends at 200; halving then closes in
  // on 349 and 350.
  long long lo = 0, hi = 100;
  while (marginAt(w, hi) < target) {
    lo = hi;
    if (hi >= highest) return result;  // Unreachable
    hi = std::min(hi * 2, highest);
  }
  // The first probe already reached the target, so prices below 1.00 are still open; one cent is
  // tried first.
  if (lo == 0 && marginAt(w, 1) >= target) hi = 1;
  if (lo == 0) lo = hi == 1 ? 0 : 1;
  while (hi - lo > 1) {
    const long long mid = lo + (hi - lo) / 2;
    (marginAt(w, mid) >= target ? hi : lo) = mid;
  }
  result.outcome = MarginSearch::Outcome::Found;
  result.price = static_cast<double>(hi) / 100;
  // Probed again, as the last trial may have been at another price.
  result.margin = marginAt(w, hi);
  return result;
}

MarginSearch applyTargetMargin(workspace::TFormPrincipal& w, double target) {
  const ui::NumericEdit& price = *w.VlCalculado2;
  if (!price.enabled() || !price.visible() || price.readOnly()) {
    MarginSearch locked;
    locked.outcome = MarginSearch::Outcome::PriceLocked;
    return locked;
  }
  w.VlCalculado2->setFocus();
  const MarginSearch found = findPriceForMargin(w, target);
  if (found.outcome == MarginSearch::Outcome::Found) {
    writeField(*w.VlCalculado2, found.price);
    w.VlCalculado2Exit(*w.VlCalculado2);
  }
  return found;
}

const char* outcomeName(MarginSearch::Outcome outcome) {
  switch (outcome) {
    case MarginSearch::Outcome::Found: return "found";
    case MarginSearch::Outcome::NoProduct: return "no product";
    case MarginSearch::Outcome::NoPurchase: return "no purchase";
    case MarginSearch::Outcome::Unreachable: return "unreachable";
    case MarginSearch::Outcome::PriceLocked: return "price locked";
  }
  return "";
}

}  // namespace pricing
