#pragma once
// The name of the machine the program runs on, as the system gives it.
#include <string>

namespace platform {

// POSIX: the host name (gethostname); Windows: the COMPUTERNAME variable.
// "" when the system gives none. Never throws.
std::string machineName();

}  // namespace platform
