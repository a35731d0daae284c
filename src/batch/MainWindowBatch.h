#pragma once
// The batch run the main window delegates to.
#include "workspace/WindowSubsystems.h"

namespace batch {

const workspace::WindowBatch& mainWindowBatch();

}  // namespace batch
