#include "promotions/MainWindowPromotions.h"

#include "promotions/ProductFlags.h"
#include "promotions/ProductSwitches.h"
#include "promotions/PromotionPanel.h"

namespace promotions {

namespace {

// Each operation calls the free function of the same name
// (TFormPrincipalDelegates.h).
class MainWindowPromotions final : public workspace::WindowPromotions {
 public:
  PRELVANTO_WINDOW_PROMOTIONS(PRELVANTO_IMPLEMENT_DELEGATE)
};

}  // namespace

// One shared object, built on the first call and kept until the program ends, so callers may hold
// the reference.
const workspace::WindowPromotions& mainWindowPromotions() {
  static const MainWindowPromotions promotions;
  return promotions;
}

}  // namespace promotions
