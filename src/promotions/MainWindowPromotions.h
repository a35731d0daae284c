#pragma once
// The promotion behaviour the main window delegates to.
#include "workspace/WindowSubsystems.h"

namespace promotions {

const workspace::WindowPromotions& mainWindowPromotions();

}  // namespace promotions
