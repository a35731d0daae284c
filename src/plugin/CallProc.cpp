#include "plugin/CallProc.h"

#include <cstdio>
#include <exception>
#include <memory>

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
    if (void* simbolo = host.symbol("SetLibOpen"))
      reinterpret_cast<PvSetLibOpenProc>(simbolo)(workspace::state().IdBiblioteca);
  } catch (...) {
    // A host without the call-back, or one that fails in it, is no error.
  }
}

namespace {

constexpr const char* kNoApplication =
    "A janela do Prelvanto não pode ser aberta: o programa que carregou o plug-in não tem uma "
    "aplicação gráfica em execução (QApplication).";

// A host that runs no application of the toolkit cannot show the window,
// nor any box: the refusal goes to standard error and to the error log, and
// nothing is created, connected or reported to the host.
void refuseWithoutApplication(const ArgumentosCallProc& a) {
  std::fprintf(stderr, "prelvanto: %s\n", kNoApplication);
  std::fflush(stderr);
  GravarLogErro(kNoApplication, "Exception", "", a.legenda);
}

}  // namespace

workspace::TFormPrincipal* CallProc(const ArgumentosCallProc& a) {
  auto& st = workspace::state();
  ui::FrontEnd* frontEnd = &ui::frontEnd();
  if (ui::FrontEndFactory fabrica = ui::frontEndFactory()) {
    ui::FrontEnd* doHost = fabrica(a.dono);
    if (!doHost) {
      refuseWithoutApplication(a);
      return nullptr;
    }
    ui::setFrontEnd(doHost);
    frontEnd = doHost;
  }

  workspace::TFormPrincipal* janela = nullptr;
  try {
    janela = &adoptWindow(std::make_unique<workspace::TFormPrincipal>(mainWindowSubsystems()), a.dono);

    st.IdBiblioteca = a.idBiblioteca;
    AvisarHost();

    janela->setCaption(a.legenda);
    janela->FCaption->setCaption(a.legenda);
    janela->UsuarioAtual = a.usuario;

    janela->AIBVOQ.disconnect();
    janela->AIBVOQ.setDatabaseName(a.banco);
    janela->AIBVOQ.params().clear();
    janela->AIBVOQ.params().push_back("user_name=" + a.usuario);
    janela->AIBVOQ.params().push_back("password=" + a.senha);
    janela->AIBVOQ.connect();
    st.BancoRetorno = a.banco;

    janela->LimparRodape();
    st.EmLote = false;
    st.SemConfirmacao = false;

    for (ui::Label* rotulo : {janela->Label57, janela->Label1, janela->Label8, janela->LabelLucroBravon})
      rotulo->setCaption("");

    // The host's database is taken to be the main store's: no switch.
    janela->eLojas->setItemIndex(0);
    janela->eLojas->setFocus();
    st.LojaAtual = janela->eLojas->text();

    janela->eCodigo->setFocus();
    janela->panCompras->setTop(2);
    janela->panCompras->setLeft(7);
  } catch (const std::exception& e) {
    // The window is never shown: it keeps no attachment that nobody could
    // close, and the failure is in the log as well as in the box.
    if (janela) {
      janela->AIBVOQ.disconnect();
      releaseConnectionsWithoutWindows();
    }
    armReleaseAtUnload();
    GravarLogErro(e.what(), NomeDaClasse(e), "", a.legenda);
    ui::dialogs().information(e.what());
    return janela;
  }
  armReleaseAtUnload();
  // Showing activates the window: what fails there is an event's error.
  esquecerRetornoDeRelato();
  ui::runEvent([&] { frontEnd->show(*janela, a.dono); });
  return janela;
}

}  // namespace plugin
