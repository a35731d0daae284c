#include "pricing/MainWindowPricing.h"

#include "pricing/Commission.h"
#include "pricing/CostBuildUp.h"
#include "pricing/FieldHandlers.h"
#include "pricing/OutOfState.h"
#include "pricing/PriceChange.h"
#include "pricing/PriceLevels.h"
#include "pricing/StoreRules.h"
#include "pricing/TableCost.h"

namespace pricing {

namespace {

// Each operation calls the free function of the same name
// (TFormPrincipalDelegates.h).
class MainWindowPricing final : public workspace::WindowPricing {
 public:
  PRELVANTO_WINDOW_PRICING(PRELVANTO_IMPLEMENT_DELEGATE)
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference but
// must not delete it.
const workspace::WindowPricing& mainWindowPricing() {
  static const MainWindowPricing pricing;
  return pricing;
}

}  // namespace pricing
