/*
 * Keeps one process-wide list of window addresses: a link appends its window when constructed and
 * removes it when destroyed, so the last entry is the newest living window. The list does not own
 * the windows.
 */
#include "workspace/MainWindowLink.h"

#include <algorithm>

namespace workspace {

namespace {

std::vector<TFormPrincipal*>& liveWindows() {
  static std::vector<TFormPrincipal*> windows;
  return windows;
}

}  // namespace

MainWindowLink::MainWindowLink(TFormPrincipal& window) : window_(window) { liveWindows().push_back(&window_); }

MainWindowLink::~MainWindowLink() {
  auto& live = liveWindows();
  live.erase(std::remove(live.begin(), live.end(), &window_), live.end());
}

const std::vector<TFormPrincipal*>& liveMainWindows() { return liveWindows(); }

TFormPrincipal* currentMainWindow() {
  const auto& live = liveWindows();
  return live.empty() ? nullptr : live.back();
}

}  // namespace workspace
