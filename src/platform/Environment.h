#pragma once
// The process environment.
#include <optional>
#include <string>

namespace platform {

// The value of an environment variable (UTF-8); nullopt when it is not set.
std::optional<std::string> environmentVariable(const std::string& name);
// Sets the variable for this process and what it loads, unless it is set
// already (a value the user set wins). Never throws.
void setEnvironmentVariableIfUnset(const std::string& name, const std::string& value);
// Sets or, with nullopt, removes the variable (for tests). Never throws.
void setEnvironmentVariable(const std::string& name, const std::optional<std::string>& value);

}  // namespace platform
