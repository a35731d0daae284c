/*
 * Plays the beep through a replaceable handler shared by all threads under a mutex, falling back
 * to the system's beep.
 */
#include "platform/Beep.h"

#include <mutex>

#include "platform/SystemCalls.h"

namespace platform {

namespace {
std::mutex handlerMutex;
std::function<void()> beepHandler;
}  // namespace

void beep() {
  std::function<void()> handler;
  {
    // Only the copy is made under the lock; a handler that itself calls beep or setBeepHandler
    // would otherwise deadlock.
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
  system::beep();
}

void setBeepHandler(std::function<void()> handler) {
  std::lock_guard lock(handlerMutex);
  beepHandler = std::move(handler);
}

}  // namespace platform
