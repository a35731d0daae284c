#include "plugin/MainWindows.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "db/Database.h"
#include "workspace/MainWindowLink.h"
#include "workspace/TFormPrincipal.h"

namespace plugin {

namespace {

struct OwnedWindow {
  void* owner;
  std::unique_ptr<workspace::TFormPrincipal> window;
};

std::vector<OwnedWindow>& ownedWindows() {
  static std::vector<OwnedWindow> windows;
  return windows;
}

}  // namespace

workspace::TFormPrincipal& adoptWindow(std::unique_ptr<workspace::TFormPrincipal> window, void* owner) {
  auto& owned = ownedWindows();
  owned.push_back({owner, std::move(window)});
  return *owned.back().window;
}

std::vector<workspace::TFormPrincipal*> openWindows() {
  std::vector<workspace::TFormPrincipal*> r;
  for (const auto& w : ownedWindows()) r.push_back(w.window.get());
  return r;
}

void destroyWindowsOf(void* owner) {
  {
    // Taken out first: a window's destruction may reach this registry again.
    std::vector<OwnedWindow> going;
    auto& owned = ownedWindows();
    for (auto it = owned.begin(); it != owned.end();) {
      if (it->owner == owner) {
        going.push_back(std::move(*it));
        it = owned.erase(it);
      } else {
        ++it;
      }
    }
  }
  releaseConnectionsWithoutWindows();
}

void destroyAllWindows() {
  {
    std::vector<OwnedWindow> going = std::move(ownedWindows());
    ownedWindows().clear();
  }
  releaseConnectionsWithoutWindows();
}

void releaseConnectionsWithoutWindows() {
  for (const workspace::TFormPrincipal* w : workspace::liveMainWindows())
    if (w->AIBVOQ.connected()) return;
  db::Database::closeAllKept();
}

namespace {
bool releaseRequested = false;

void releaseEverything() {
  destroyAllWindows();
  db::Database::closeAllKept();
}
}  // namespace

void requestReleaseAtUnload() { releaseRequested = true; }

void armReleaseAtUnload() {
  static bool armed = false;
  if (!releaseRequested || armed) return;
  // Registered after the window registries and the attachment pool exist,
  // so it runs before they go: the exit handlers and static destructors of
  // a library run when it is unloaded, the last registered first.
  try {
    ownedWindows();
    workspace::liveMainWindows();
    db::Database::keptCount();
  } catch (...) {
    // No database client could be loaded (fbclient.dll missing or not
    // usable): there is no pool and no attachment to release yet. A later
    // call, once a client loads, arms the release.
    return;
  }
  armed = std::atexit(&releaseEverything) == 0;
}

}  // namespace plugin
