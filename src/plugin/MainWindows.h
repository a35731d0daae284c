#pragma once
// The main windows of the process.
//
// Every TFormPrincipal registers itself while it exists (MainWindowLink, a
// member of the window), so the error handler always reaches the most
// recently created window that still exists, never one that is gone.
//
// The windows that CallProc opens are owned here, by the owner the host gave
// (an opaque pointer, nullptr for none): they live until destroyWindowsOf
// that owner, or destroyAllWindows, is called (a front end does so when the
// host destroys the owner; the command line and the tests at their end).
#include <memory>
#include <vector>

namespace workspace {
class TFormPrincipal;
}

namespace plugin {

class MainWindowLink {
 public:
  explicit MainWindowLink(workspace::TFormPrincipal& window);
  ~MainWindowLink();
  MainWindowLink(const MainWindowLink&) = delete;
  MainWindowLink& operator=(const MainWindowLink&) = delete;

 private:
  workspace::TFormPrincipal& window_;
};

// The most recently created main window that still exists, or nullptr.
workspace::TFormPrincipal* currentMainWindow();

// Takes a window CallProc made; returns it.
workspace::TFormPrincipal& adoptWindow(std::unique_ptr<workspace::TFormPrincipal> window, void* owner);
// The windows CallProc opened that still exist, in creation order.
std::vector<workspace::TFormPrincipal*> openWindows();
// Destroys the windows of an owner (its connection is disconnected with it).
void destroyWindowsOf(void* owner);
// Destroys every window CallProc opened.
void destroyAllWindows();

// Closes the database attachments kept for later connections
// (db::Database::closeAllKept) when no main window is connected any more:
// a closed or destroyed window leaves no attachment behind. Never throws.
void releaseConnectionsWithoutWindows();

// For a library that a host loads: asked once when the library loads. From
// the next CallProc on, the windows CallProc opened and every kept
// attachment are released when the library is unloaded (or the process
// ends), before the database client goes with it.
void requestReleaseAtUnload();
// Called by CallProc: arms that release once, when it was requested.
void armReleaseAtUnload();

}  // namespace plugin
