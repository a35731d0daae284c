#include "plugin/MainWindowSubsystems.h"

#include "promotions/MainWindowPromotions.h"

namespace plugin {

const workspace::WindowSubsystems& mainWindowSubsystems() {
  static const workspace::WindowSubsystems subsystems{
      .promotions = promotions::mainWindowPromotions(),
  };
  return subsystems;
}

}  // namespace plugin
