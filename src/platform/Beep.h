#pragma once
// The system beep.
#include <functional>

namespace platform {

// Sounds the beep: the handler set by a front end, or else the system's
// (on POSIX a BEL character on the terminal when standard error is one,
// nothing otherwise; on Windows MessageBeep). Never throws.
void beep();
// Replaces what beep() does (a front end's own sound, a test's counter); an
// empty function restores the default.
void setBeepHandler(std::function<void()> handler);

}  // namespace platform
