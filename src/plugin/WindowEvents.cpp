#include "plugin/WindowEvents.h"

#include <exception>

#include "plugin/ErrorReport.h"
#include "plugin/MainWindows.h"
#include "stores/SharedDatabases.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace plugin {

void FormCreate(workspace::TFormPrincipal& janela) {
  InstalarTratarErro();
  janela.lblProduto->setCaption("");
  janela.lblItens->setCaption("");
  janela.lblCodigo->setCaption("");
  janela.eCodigo->setAlignment(ui::Align::Right);
  janela.DesativarPromocoes();
}

namespace {

// A failed activation's error box deactivates the window, and its closing
// activates it again: run again, the checks would fail again and bring the
// next box, without end. So the activation that returns from that box is
// not run. A front end may bring it while the box is still being reported
// (relatandoFalhaDeAtivacao) or later, once the window gets the focus back
// (retornoDoRelato: the window whose next activation is that return).
bool relatandoFalhaDeAtivacao = false;
const workspace::TFormPrincipal* retornoDoRelato = nullptr;

// Two stores on one database: said once for each new set of such stores
// (the box's closing activates the window again).
std::string avisoMostrado;

void avisarBancosRepetidos() {
  const std::string aviso = stores::sharedDatabaseWarning(stores::storesSharingADatabase(workspace::state().storePaths));
  if (aviso == avisoMostrado) return;
  avisoMostrado = aviso;
  if (!aviso.empty()) ui::dialogs().warning(aviso, "Configuração dos bancos de dados");
}

void ativar(workspace::TFormPrincipal& janela) {
  janela.LerConfiguracao();
  avisarBancosRepetidos();
  workspace::state().PermiteCalculo50000 = janela.VerificarPermissao50000();
  janela.PermiteCalculo = janela.VerificarPermissaoCalculo();
  janela.PermitePromocoes = janela.VerificarPermissaoPromocoes();
  janela.PermiteNegativo = janela.VerificarPermissaoNegativo();
  for (ui::Button* botao : {janela.btGravar, janela.btRepetir, janela.Button5, janela.btDesfazer})
    botao->setVisible(janela.PermiteCalculo);
  janela.AtualizarTabela = false;
}

void relatarFalhaDeAtivacao(workspace::TFormPrincipal& janela, std::exception_ptr erro) {
  relatandoFalhaDeAtivacao = true;
  try {
    ui::handleException(erro);
  } catch (...) {
    relatandoFalhaDeAtivacao = false;
    throw;
  }
  relatandoFalhaDeAtivacao = false;
  if (!janela.active()) retornoDoRelato = &janela;
}

}  // namespace

void FormActivate(workspace::TFormPrincipal& janela) {
  if (relatandoFalhaDeAtivacao) return;
  if (retornoDoRelato == &janela) {
    retornoDoRelato = nullptr;
    return;
  }
  try {
    ativar(janela);
    noteActivationSucceeded();
    return;
  } catch (const std::exception& e) {
    // The box of the lost connection was just shown: this is the same.
    if (isConnectionFailure(e) && connectionFailureShown()) {
      logOnly(&janela, e);
      return;
    }
    relatarFalhaDeAtivacao(janela, std::current_exception());
  } catch (...) {
    relatarFalhaDeAtivacao(janela, std::current_exception());
  }
}

void esquecerRetornoDeRelato() { retornoDoRelato = nullptr; }

void FormClose(workspace::TFormPrincipal& janela) {
  janela.AIBVOQ.disconnect();
  releaseConnectionsWithoutWindows();
}

namespace {

// F5 and F6 act on what the window shows once the field being typed in is
// finished as leaving it would finish it (its exit handler recalculates,
// and the 30-day price derives the others): a price typed and saved at once
// is saved with the prices that follow from it. The code field is left
// alone: leaving it empties the footer, and nothing is saved from there.
void terminarEdicao(workspace::TFormPrincipal& janela) {
  if (janela.PermiteCalculo && janela.focused() != janela.eCodigo) janela.finishEdit();
}

}  // namespace

void FormKeyDown(workspace::TFormPrincipal& janela, ui::Key& key, ui::Shift) {
  auto& st = workspace::state();
  switch (key) {
    case ui::Key::Escape:
      janela.eCodigo->setFocus();
      break;
    case ui::Key::F5:
      st.SemConfirmacao = false;
      if (janela.btGravar->visible()) terminarEdicao(janela);
      if (janela.PermiteCalculo && st.DadosAlterados && janela.btGravar->visible()) janela.GravarCalculo();
      break;
    case ui::Key::F6:
      terminarEdicao(janela);
      if (janela.PermiteCalculo && janela.btRepetir->onClick) janela.btRepetir->onClick(*janela.btRepetir);
      break;
    case ui::Key::F9:
      janela.btHistoricoClick(*janela.btHistorico);
      key = ui::Key::None;
      break;
    case ui::Key::F11:
      if (janela.PermiteCalculo && janela.btDesfazer->visible()) janela.DesfazerUltimoCalculo();
      key = ui::Key::None;
      break;
    case ui::Key::F8:
      janela.eMargemDesejada->setFocus();
      janela.eMargemDesejada->selectAll();
      key = ui::Key::None;
      break;
    case ui::Key::F7:
      key = ui::Key::None;
      janela.CompararLojas();
      break;
    default:
      break;
  }
}

void eRodapeClick(workspace::TFormPrincipal& janela) { janela.eCodigo->setFocus(); }

}  // namespace plugin
