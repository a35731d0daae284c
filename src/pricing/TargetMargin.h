#pragma once
// Pricing from a wanted margin: the 30-day price that gives it under the
// store's rule set, found by running the window's own calculation (its
// roundings, triggers and rule sets), never a formula of its own.
namespace workspace {
class TFormPrincipal;
}

namespace pricing {

struct MarginSearch {
  enum class Outcome {
    Found,        // price is the smallest 30-day price whose margin reaches the target
    NoProduct,    // no product loaded, or the store has no rule set: nothing to search
    NoPurchase,   // no factory value: the margin does not depend on a purchase yet
    Unreachable,  // no price up to kHighestPrice reaches the target
    PriceLocked,  // "30 dias" cannot be edited (a protected promotion without the right)
  };
  Outcome outcome = Outcome::Unreachable;
  double price = 0;   // the 30-day price found (Found)
  double margin = 0;  // eLucro at that price (Found)
};

// The highest 30-day price the search tries.
inline constexpr double kHighestPrice = 10'000'000;

// Searches, over whole cents, the smallest 30-day price whose margin as
// CalcularPrecos computes it on the window's purchase is at least `target`
// percent: at the price found the margin reaches the target and one cent
// less it does not. Each probe writes VlCalculado2 and runs CalcularPrecos;
// afterwards the window shows the calculation at the price it held before,
// whatever the outcome (the caller decides what to keep).
MarginSearch findPriceForMargin(workspace::TFormPrincipal& w, double target);

// The window's command: the edit in progress is finished as leaving its
// field would (the focus goes to "30 dias"), the price for `target` is
// searched and, when found, put into "30 dias" and the other prices derived
// as leaving the field does (VlCalculado2Exit). Returns the search's
// outcome; the prices are left as they were when nothing is found, and
// nothing is searched while "30 dias" cannot be edited.
MarginSearch applyTargetMargin(workspace::TFormPrincipal& w, double target);

// "found", "no product", "no purchase", "unreachable", "price locked".
const char* outcomeName(MarginSearch::Outcome outcome);

}  // namespace pricing
