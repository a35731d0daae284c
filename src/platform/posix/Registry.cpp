/*
 * There is no registry here, so every lookup gives nullopt.
 */
#include "platform/Registry.h"

namespace platform {

std::optional<std::string> machineRegistryText(const std::string&, const std::string&) { return std::nullopt; }

}  // namespace platform
