// Binds the plug-in library to the Qt front end: when the library loads it
// registers a factory (ui::setFrontEndFactory) that gives CallProc the Qt
// front end for an owner of the host's Qt toolkit, so the main window opens
// as a real window owned by the host's widget; when the host destroys that
// widget, the plug-in's windows of it are destroyed (plugin/MainWindows.h).
//
// A host that runs no QApplication gets no front end: CallProc then refuses
// (plugin/CallProc.h). What the library holds (windows, database
// attachments) is released when the host unloads it.
//
// One front end serves every window of the process, so two CallProc calls
// give two windows over the same process-wide state. It is made on first
// use, inside the host's running application, and it stays while the
// application does; when the application object goes, the process falls
// back to the headless front end and the Qt one is deleted (its windows
// went with the application).
#include <QApplication>

#include "platform/Module.h"
#include "plugin/MainWindows.h"
#include "qtview/QtFrontEnd.h"
#include "ui/FrontEnd.h"

namespace {

qtview::QtFrontEnd* qtFrontEnd = nullptr;

// Keeps this library loaded for the rest of the process. Once its front end
// exists, Qt holds windows, connections and event handlers whose code lives
// here; a host that unloads its plug-ins (dlclose) would leave them
// pointing nowhere, and the next focus change would crash the host.
void stayLoaded() { platform::keepModuleLoaded(reinterpret_cast<const void*>(&stayLoaded)); }

ui::FrontEnd* frontEndForOwner(void*) {
  // A host without a running Qt application cannot show the window: none.
  if (!qApp || !qobject_cast<QApplication*>(qApp)) return nullptr;
  if (!qtFrontEnd) {
    stayLoaded();
    qtFrontEnd = new qtview::QtFrontEnd;
    // The main windows live until the host destroys their owner.
    qtFrontEnd->setOwnerGoneHandler([](void* owner) { plugin::destroyWindowsOf(owner); });
    QObject::connect(qApp, &QObject::destroyed, [] {
      if (qtFrontEnd && &ui::frontEnd() == qtFrontEnd) ui::setFrontEnd(nullptr);
      // Its windows went with the application (it holds them by QPointer).
      delete qtFrontEnd;
      qtFrontEnd = nullptr;
    });
  }
  return qtFrontEnd;
}

[[maybe_unused]] const bool registered = [] {
  ui::setFrontEndFactory(&frontEndForOwner);
  plugin::requestReleaseAtUnload();
  return true;
}();

}  // namespace
