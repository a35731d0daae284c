#pragma once
// Reading the local machine's registry, where Windows installers record
// what they installed.
#include <optional>
#include <string>

namespace platform {

// The text of `value` under HKEY_LOCAL_MACHINE\`key`, in the process's own
// view of the registry (a 32-bit program reads what 32-bit installers
// wrote). nullopt when the key or the value is missing or not a plain text
// (REG_SZ), and always on a system without a registry. Never throws.
//
//   machineRegistryText(R"(SOFTWARE\Firebird Project\Firebird Server\Instances)", "DefaultInstance")
std::optional<std::string> machineRegistryText(const std::string& key, const std::string& value);

}  // namespace platform
