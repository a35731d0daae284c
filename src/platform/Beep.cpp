#include "platform/Beep.h"

#include <unistd.h>

#include <mutex>

namespace platform {

namespace {
std::mutex handlerMutex;
std::function<void()> beepHandler;
}  // namespace

void beep() {
  std::function<void()> handler;
  {
    std::lock_guard lock(handlerMutex);
    handler = beepHandler;
  }
  if (handler) {
    try {
      handler();
    } catch (...) {
    }
    return;
  }
  if (isatty(STDERR_FILENO)) {
    const ssize_t written = ::write(STDERR_FILENO, "\a", 1);
    (void)written;
  }
}

void setBeepHandler(std::function<void()> handler) {
  std::lock_guard lock(handlerMutex);
  beepHandler = std::move(handler);
}

}  // namespace platform
