// Binds the plug-in library to the Qt front end: when the library loads it
// registers a factory (ui::setFrontEndFactory) that gives CallProc the Qt
// front end for an owner of the host's Qt toolkit, so the main window opens
// as a real window owned by the host's widget; when the host destroys that
// widget, the plug-in's windows of it are destroyed (plugin/MainWindows.h).
//
// A host that runs no QApplication gets no front end, and neither does a
// call from another thread than the application's (Qt widgets live on the
// application's thread only): CallProc then refuses (plugin/CallProc.h).
// An owner that is a QObject but no QWidget is taken as no owner. What the
// library holds (windows, database attachments) is released when the host
// unloads it.
//
// One front end serves every window of the process, so two CallProc calls
// give two windows over the same process-wide state. It is made on first
// use, inside the host's running application, and it stays while the
// application does. When the application object goes, the plug-in's
// windows and then the front end go first, while the application is still
// whole (a post routine runs at the start of its destructor); the process
// then falls back to the headless front end, and a later application gets
// a new Qt front end.
#include <QApplication>
#include <QThread>
#include <string>

#include "platform/Module.h"
#include "plugin/MainWindows.h"
#include "qtview/QtFrontEnd.h"
#include "ui/FrontEnd.h"

namespace {

constexpr const char* kNoApplication =
    "A janela do Prelvanto não pode ser aberta: o programa que carregou o plug-in não tem uma "
    "aplicação gráfica em execução (QApplication).";
constexpr const char* kOtherThread =
    "A janela do Prelvanto não pode ser aberta: CallProc foi chamado fora da linha de execução da "
    "aplicação gráfica (QApplication).";

qtview::QtFrontEnd* qtFrontEnd = nullptr;

// Keeps this library loaded for the rest of the process. Once its front end
// exists, Qt holds windows, connections and event handlers whose code lives
// here; a host that unloads its plug-ins (dlclose) would leave them
// pointing nowhere, and the next focus change would crash the host.
void stayLoaded() { platform::keepModuleLoaded(reinterpret_cast<const void*>(&stayLoaded)); }

// The application is going: the windows (with their connections) first,
// then their front end, while every widget can still be deleted.
void releaseBeforeApplicationGoes() {
  if (!qtFrontEnd) return;
  plugin::destroyAllWindows();
  if (&ui::frontEnd() == qtFrontEnd) ui::setFrontEnd(nullptr);
  delete qtFrontEnd;
  qtFrontEnd = nullptr;
}

ui::FrontEnd* frontEndForOwner(void*& owner, std::string& refusal) {
  // A host without a running Qt application cannot show the window: none.
  if (!qApp || !qobject_cast<QApplication*>(qApp)) {
    refusal = kNoApplication;
    return nullptr;
  }
  if (QThread::currentThread() != qApp->thread()) {
    refusal = kOtherThread;
    return nullptr;
  }
  if (owner && !static_cast<QObject*>(owner)->isWidgetType()) owner = nullptr;
  if (!qtFrontEnd) {
    stayLoaded();
    qtFrontEnd = new qtview::QtFrontEnd;
    // The main windows live until the host destroys their owner.
    qtFrontEnd->setOwnerGoneHandler([](void* gone) { plugin::destroyWindowsOf(gone); });
    qAddPostRoutine(&releaseBeforeApplicationGoes);
  }
  return qtFrontEnd;
}

[[maybe_unused]] const bool registered = [] {
  ui::setFrontEndFactory(&frontEndForOwner);
  plugin::requestReleaseAtUnload();
  return true;
}();

}  // namespace
