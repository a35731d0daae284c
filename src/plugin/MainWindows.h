#pragma once
// The main windows that CallProc opens, owned here by the owner the host
// gave (an opaque pointer, nullptr for none): they live until
// destroyWindowsOf that owner, or destroyAllWindows, is called (a front end
// does so when the host destroys the owner; the command line and the tests
// at their end). The windows that exist, however made, are in
// workspace/MainWindowLink.h.
#include <memory>
#include <vector>

namespace workspace {
class TFormPrincipal;
}

namespace plugin {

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
// Called by CallProc: arms that release once, when it was requested and
// the database client is loaded (until then there is nothing to release).
// Never throws.
void armReleaseAtUnload();

}  // namespace plugin
