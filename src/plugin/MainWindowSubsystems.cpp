#include "plugin/MainWindowSubsystems.h"

#include "persist/MainWindowSaving.h"
#include "pricing/MainWindowPricing.h"
#include "promotions/MainWindowPromotions.h"

namespace plugin {

const workspace::WindowSubsystems& mainWindowSubsystems() {
  static const workspace::WindowSubsystems subsystems{
      .promotions = promotions::mainWindowPromotions(),
      .saving = persist::mainWindowSaving(),
      .pricing = pricing::mainWindowPricing(),
  };
  return subsystems;
}

}  // namespace plugin
