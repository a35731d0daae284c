#pragma once
// The signals that ask a program to stop (SIGTERM, SIGINT), taken by the
// program itself. The Firebird client installs handlers of its own for them
// at the first attach, which start its own shutdown and leave the process
// running; a program that calls this first never sees them: both signals
// are blocked in the calling thread, and so in every thread started after
// it (the client's too), and one thread of their own waits for them and
// calls `onStop` with the signal's number, on that thread. Call it at the
// start of main, before any other thread is started. On Windows it does
// nothing (the console's Ctrl+C ends the process as before).
#include <functional>

namespace platform {

void takeStopSignals(std::function<void(int signal)> onStop);

// The same, for a program whose event loop waits on file descriptors: the
// signal's thread writes each signal's number as one byte into a pipe, and
// this returns the pipe's read end; when the loop sees it readable,
// readStopSignal takes the number. A signal that comes before the loop
// waits stays in the pipe. -1 when the pipe cannot be made (the signals are
// then not taken), and on Windows.
int takeStopSignalsIntoPipe();
// The number of the next signal in that pipe; 0 when none can be read.
int readStopSignal(int readEnd);

}  // namespace platform
