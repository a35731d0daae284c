// The Win32 front end's test program stands for a host that declares itself
// DPI-aware (as a host's manifest does): Windows then reports the screen's
// own resolution, which test-windows.sh sets to 96, 120 or 144 DPI in the
// Wine prefix, instead of stretching the windows itself. Done before
// anything reads the resolution.
#include <windows.h>

namespace {

[[maybe_unused]] const bool declaredAware = SetProcessDPIAware() != FALSE;

}  // namespace
