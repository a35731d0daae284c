#include "platform/StopSignals.h"

namespace platform {

void takeStopSignals(std::function<void(int)>) {}

int takeStopSignalsIntoPipe() { return -1; }

int readStopSignal(int) { return 0; }

}  // namespace platform
