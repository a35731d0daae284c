// The host's export that a plug-in calls once per CallProc with the library
// id it was given. Linked into voq-host only (with its symbols exported), so
// that a host without it can be built for tests.
#include <cstdint>
#include <cstdio>

#include "host/HostWindow.h"

extern "C" __attribute__((visibility("default"))) void SetLibOpen(std::int32_t libraryId) {
  if (host::HostWindow* w = host::HostWindow::instance()) w->libraryOpened(libraryId);
}
