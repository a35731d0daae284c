#include "plugin/MainWindowSubsystems.h"

#include "persist/MainWindowSaving.h"
#include "promotions/MainWindowPromotions.h"

namespace plugin {

const workspace::WindowSubsystems& mainWindowSubsystems() {
  static const workspace::WindowSubsystems subsystems{
      .promotions = promotions::mainWindowPromotions(),
      .saving = persist::mainWindowSaving(),
  };
  return subsystems;
}

}  // namespace plugin
