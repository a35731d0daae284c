#include "plugin/CallProc.h"

#include <exception>
#include <memory>

#include "platform/Module.h"
#include "plugin/MainWindows.h"
#include "plugin/PluginInterface.h"
#include "plugin/ProcessState.h"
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
      reinterpret_cast<PvSetLibOpenProc>(simbolo)(state().IdBiblioteca);
  } catch (...) {
    // A host without the call-back, or one that fails in it, is no error.
  }
}

workspace::TFormPrincipal* CallProc(const ArgumentosCallProc& a) {
  auto& st = state();
  ui::FrontEnd* frontEnd = &ui::frontEnd();
  if (a.dono) {
    if (ui::FrontEndFactory fabrica = ui::frontEndFactory()) {
      if (ui::FrontEnd* doDono = fabrica(a.dono)) {
        ui::setFrontEnd(doDono);
        frontEnd = doDono;
      }
    }
  }

  workspace::TFormPrincipal* janela = nullptr;
  try {
    janela = &adoptWindow(std::make_unique<workspace::TFormPrincipal>(), a.dono);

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
    ui::dialogs().information(e.what());
    return janela;
  }
  // Showing activates the window: what fails there is an event's error.
  esquecerRetornoDeRelato();
  ui::runEvent([&] { frontEnd->show(*janela, a.dono); });
  return janela;
}

}  // namespace plugin
