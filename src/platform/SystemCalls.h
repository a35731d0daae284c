#pragma once
// The few operating-system calls that the portable parts of platform/ build
// on; posix/ and win32/ each implement them. Not for use outside platform/.
#include <ctime>
#include <string>
#include <string_view>

namespace platform::system {

// The full path of the running executable, or "" when it cannot be found.
std::string runningExecutablePath();
// The local calendar time of `t` (the time zone of the machine).
std::tm localCalendarTime(std::time_t t);
// Appends the UTF-8 form of 8-bit text in a code page other than
// Windows-1252 through the system's own conversion tables; false (nothing
// appended) when the system does not know the code page.
bool codePageToUtf8(int codePage, std::string_view bytes, std::string& out);
// The system's own beep: a BEL on standard error when it is a terminal
// (POSIX), the default sound (Windows). Never throws.
void beep();

}  // namespace platform::system
