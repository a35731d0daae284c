// Binds the Windows plug-in library to the Win32 front end: when the
// library loads it registers a factory (ui::setFrontEndFactory) that gives
// CallProc the Win32 front end, so the main window opens as a real window
// owned by the host's window (the HWND the host passes), in the host's own
// message loop; when the host destroys that window, the plug-in's windows
// of it are destroyed (plugin/MainWindows.h).
//
// One front end serves every window of the process, made on first use on
// the host's thread. The library then stays loaded for the rest of the
// process: its window procedures must outlive any unloading by the host.
#include <string>

#include "platform/Module.h"
#include "plugin/MainWindows.h"
#include "ui/FrontEnd.h"
#include "winview/WinFrontEnd.h"

namespace {

winview::WinFrontEnd* win32FrontEnd = nullptr;

void stayLoaded() { platform::keepModuleLoaded(reinterpret_cast<const void*>(&stayLoaded)); }

ui::FrontEnd* frontEndForOwner(void*&, std::string&) {
  if (!win32FrontEnd) {
    stayLoaded();
    win32FrontEnd = new winview::WinFrontEnd;
    win32FrontEnd->setOwnerGoneHandler([](void* owner) { plugin::destroyWindowsOf(owner); });
  }
  return win32FrontEnd;
}

[[maybe_unused]] const bool registered = [] {
  ui::setFrontEndFactory(&frontEndForOwner);
  plugin::requestReleaseAtUnload();
  return true;
}();

}  // namespace
