/*
 * Holds the shared state, built on first use. A reset assigns over it, so references already taken
 * stay valid.
 */
#include "workspace/ProcessState.h"

namespace workspace {

namespace {
ProcessState& instance() {
  static ProcessState s;
  return s;
}
}  // namespace

ProcessState& state() { return instance(); }

void resetState() { instance() = ProcessState{}; }

}  // namespace workspace
