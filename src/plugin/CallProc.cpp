#include "plugin/CallProc.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/Module.h"
#include "plugin/ErrorReport.h"
#include "plugin/MainWindowSubsystems.h"
#include "plugin/MainWindows.h"
#include "plugin/PluginInterface.h"
#include "workspace/ProcessState.h"
#include "plugin/WindowEvents.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace plugin {

void AvisarHost() {
  try {
    platform::Module host;
    if (!host.open("")) return;
    if (void* procAddress = host.symbol("SetLibOpen"))
      reinterpret_cast<PvSetLibOpenProc>(procAddress)(workspace::state().IdBiblioteca);
  } catch (...) {
    // A host without the call-back, or one that fails in it, is no error.
  }
}

namespace {

// A host that cannot show the window (no application of the toolkit, or a
// call from another thread than the application's) cannot show any box
// either: the refusal goes to standard error and to the error log, and
// nothing is created, connected or reported to the host.
void refuse(const std::string& why, const ArgumentsCallProc& a) {
  std::fprintf(stderr, "prelvanto: %s\n", why.c_str());
  std::fflush(stderr);
  GravarLogErro(why, "Exception", "", a.legend);
}

}  // namespace

workspace::TFormPrincipal* CallProc(const ArgumentsCallProc& a) {
  auto& st = workspace::state();
  ui::FrontEnd* frontEnd = &ui::frontEnd();
  void* owner = a.ownerWindow;
  if (ui::FrontEndFactory factory = ui::frontEndFactory()) {
    std::string refusal;
    ui::FrontEnd* hostFrontEnd = factory(owner, refusal);
    if (!hostFrontEnd) {
      refuse(refusal, a);
      return nullptr;
    }
    ui::setFrontEnd(hostFrontEnd);
    frontEnd = hostFrontEnd;
  }

  workspace::TFormPrincipal* mainWindow = nullptr;
  try {
    mainWindow = &adoptWindow(std::make_unique<workspace::TFormPrincipal>(mainWindowSubsystems()), owner);

    st.IdBiblioteca = a.idLibrary;
    AvisarHost();

    mainWindow->setCaption(a.legend);
    mainWindow->FCaption->setCaption(a.legend);
    mainWindow->UsuarioAtual = a.usuario;

    mainWindow->AIBVOQ.disconnect();
    mainWindow->AIBVOQ.setDatabaseName(a.dbName);
    mainWindow->AIBVOQ.params().clear();
    mainWindow->AIBVOQ.params().push_back("user_name=" + a.usuario);
    mainWindow->AIBVOQ.params().push_back("password=" + a.passwordText);
    mainWindow->AIBVOQ.connect();
    st.BancoRetorno = a.dbName;

    mainWindow->LimparRodape();
    st.EmLote = false;
    st.SemConfirmacao = false;

    for (ui::Label* label : {mainWindow->Label57, mainWindow->Label1, mainWindow->Label8, mainWindow->LabelLucroBravon})
      label->setCaption("");

    // The host's database is taken to be the main store's: no switch.
    mainWindow->eLojas->setItemIndex(0);
    mainWindow->eLojas->setFocus();
    st.LojaAtual = mainWindow->eLojas->text();

    mainWindow->eCodigo->setFocus();
    mainWindow->panCompras->setTop(2);
    mainWindow->panCompras->setLeft(7);
  } catch (const std::exception& e) {
    // The window is never shown: it keeps no attachment that nobody could
    // close, and the failure is in the log as well as in the box. Nothing
    // on this way may throw again, or the box would never show.
    if (mainWindow) {
      mainWindow->AIBVOQ.disconnect();
      releaseConnectionsWithoutWindows();
    }
    armReleaseAtUnload();
    GravarLogErro(e.what(), NameOfClass(e), "", a.legend);
    ui::dialogs().information(e.what());
    return mainWindow;
  }
  armReleaseAtUnload();
  // Showing activates the window: what fails there is an event's error.
  forgetReturnOfReport();
  ui::runEvent([&] { frontEnd->show(*mainWindow, owner); });
  return mainWindow;
}

}  // namespace plugin
