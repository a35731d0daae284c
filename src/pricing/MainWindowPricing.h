#pragma once
// The calculation sheet and price-field handlers the main window delegates to.
#include "workspace/WindowSubsystems.h"

namespace pricing {

const workspace::WindowPricing& mainWindowPricing();

}  // namespace pricing
