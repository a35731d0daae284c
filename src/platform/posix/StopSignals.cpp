#include "platform/StopSignals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace platform {

void takeStopSignals(std::function<void(int signal)> onStop) {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([stops, onStop = std::move(onStop)] {
    for (;;) {
      int signal = 0;
      if (sigwait(&stops, &signal) == 0) onStop(signal);
    }
  }).detach();
}

}  // namespace platform
