#include "platform/StopSignals.h"

namespace platform {

void takeStopSignals(std::function<void(int)>) {}

}  // namespace platform
