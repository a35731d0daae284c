/*
 * Holds one shared record, built on first use; a reset keeps references valid.
 */
#include "plugin/ProcessState.h"

namespace plugin {

namespace {
ProcessState& instance() {
  static ProcessState s;
  return s;
}
}  // namespace

ProcessState& state() { return instance(); }

void resetState() { instance() = ProcessState{}; }

}  // namespace plugin
