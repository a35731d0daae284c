/*
 * Asks the system for the host name; empty on failure.
 */
#include "platform/MachineName.h"

#include <unistd.h>

namespace platform {

std::string machineName() {
  char name[256] = {};
  // The last byte stays zero, so a truncated name still ends.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace platform
