#pragma once
// The save run, its undo and quantity breaks the main window delegates to.
#include "workspace/WindowSubsystems.h"

namespace persist {

const workspace::WindowSaving& mainWindowSaving();

}  // namespace persist
