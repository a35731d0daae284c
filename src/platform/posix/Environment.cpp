/*
 * Reads and changes the process environment through the C library; a variable that is unset gives
 * nullopt, while one set to empty text gives an empty string.
 */
#include "platform/Environment.h"

#include <stdlib.h>

namespace platform {

std::optional<std::string> environmentVariable(const std::string& name) {
  const char* value = ::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

// The final 0 keeps an existing value, even an empty one.
void setEnvironmentVariableIfUnset(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 0);
}

void setEnvironmentVariable(const std::string& name, const std::optional<std::string>& value) {
  if (value) ::setenv(name.c_str(), value->c_str(), 1);
  else ::unsetenv(name.c_str());
}

}  // namespace platform
