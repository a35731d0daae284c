#include "platform/MachineName.h"

#include "platform/Environment.h"

namespace platform {

std::string machineName() { return environmentVariable("COMPUTERNAME").value_or(""); }

}  // namespace platform
