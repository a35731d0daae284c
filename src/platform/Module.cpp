// The module's ownership, the same on every system; opening, looking up and
// closing are in posix/ and win32/.
#include "platform/Module.h"

#include <utility>

namespace platform {

Module::~Module() { close(); }

Module::Module(Module&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

Module& Module::operator=(Module&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

}  // namespace platform
