/*
 * Blocks SIGTERM and SIGINT, then a detached thread takes them one at a time with sigwait and
 * hands each to a callback, which in the pipe variant writes one byte.
 */
#include "platform/StopSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

namespace platform {

void takeStopSignals(std::function<void(int signal)> onStop) {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  // Comes before the thread starts, which inherits the mask; unblocked, a signal could take its
  // default action instead of reaching sigwait.
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([stops, onStop = std::move(onStop)] {
    for (;;) {
      int signal = 0;
      if (sigwait(&stops, &signal) == 0) onStop(signal);
    }
  }).detach();
}

int takeStopSignalsIntoPipe() {
  int ends[2] = {-1, -1};
  if (::pipe(ends) != 0) return -1;
  const int writeEnd = ends[1];
  takeStopSignals([writeEnd](int signal) {
    const char byte = static_cast<char>(signal);
    (void)!::write(writeEnd, &byte, 1);
  });
  return ends[0];
}

int readStopSignal(int readEnd) {
  char byte = 0;
  if (::read(readEnd, &byte, 1) != 1) return 0;
  return static_cast<unsigned char>(byte);
}

}  // namespace platform
