#pragma once
// Every main window works with these subsystems: the one place that wires
// the folders above workspace/ into the window.
#include "workspace/WindowSubsystems.h"

namespace plugin {

const workspace::WindowSubsystems& mainWindowSubsystems();

}  // namespace plugin
