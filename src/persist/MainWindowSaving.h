#pragma once
// The save run and quantity breaks the main window delegates to.
#include "workspace/WindowSubsystems.h"

namespace persist {

const workspace::WindowSaving& mainWindowSaving();

}  // namespace persist
