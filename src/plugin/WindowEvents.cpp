#include "plugin/WindowEvents.h"

#include <exception>

#include "plugin/ErrorReport.h"
#include "plugin/MainWindowKeys.h"
#include "plugin/MainWindows.h"
#include "stores/SharedDatabases.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace plugin {

void FormCreate(workspace::TFormPrincipal& mainWindow) {
  InstallHandleError();
  mainWindow.setShortcuts(mainWindowShortcuts(mainWindow));
  mainWindow.lblProduto->setCaption("");
  mainWindow.lblItens->setCaption("");
  mainWindow.lblCodigo->setCaption("");
  mainWindow.eCodigo->setAlignment(ui::Align::Right);
  mainWindow.DesativarPromocoes();
}

namespace {

// A failed activation's error box deactivates the window, and its closing
// activates it again: run again, the checks would fail again and bring the
// next box, without end. So the activation that returns from that box is
// not run. A front end may bring it while the box is still being reported
// (reportingFailureOfActivation) or later, once the window gets the focus back
// (returnOfReport: the window whose next activation is that return).
bool reportingFailureOfActivation = false;
const workspace::TFormPrincipal* returnOfReport = nullptr;

// Two stores on one database: said once for each new set of such stores
// (the box's closing activates the window again).
std::string warningShown;

void warnDatabasesRepeated() {
  const std::string notice = stores::sharedDatabaseWarning(stores::storesSharingADatabase(workspace::state().storePaths));
  if (notice == warningShown) return;
  warningShown = notice;
  if (!notice.empty()) ui::dialogs().warning(notice, "Configuração dos bancos de dados");
}

void activate(workspace::TFormPrincipal& mainWindow) {
  mainWindow.LerConfiguracao();
  warnDatabasesRepeated();
  workspace::state().PermiteCalculo50000 = mainWindow.VerificarPermissao50000();
  mainWindow.PermiteCalculo = mainWindow.VerificarPermissaoCalculo();
  mainWindow.PermitePromocoes = mainWindow.VerificarPermissaoPromocoes();
  mainWindow.PermiteNegativo = mainWindow.VerificarPermissaoNegativo();
  for (ui::Button* button : {mainWindow.btGravar, mainWindow.btRepetir, mainWindow.Button5, mainWindow.btDesfazer})
    button->setVisible(mainWindow.PermiteCalculo);
  mainWindow.AtualizarTabela = false;
}

void reportFailureOfActivation(workspace::TFormPrincipal& mainWindow, std::exception_ptr error) {
  reportingFailureOfActivation = true;
  try {
    ui::handleException(error);
  } catch (...) {
    reportingFailureOfActivation = false;
    throw;
  }
  reportingFailureOfActivation = false;
  if (!mainWindow.active()) returnOfReport = &mainWindow;
}

}  // namespace

void FormActivate(workspace::TFormPrincipal& mainWindow) {
  if (reportingFailureOfActivation) return;
  if (returnOfReport == &mainWindow) {
    returnOfReport = nullptr;
    return;
  }
  try {
    activate(mainWindow);
    noteActivationSucceeded();
    return;
  } catch (const std::exception& e) {
    // The box of the lost connection was just shown: this is the same.
    if (isConnectionFailure(e) && connectionFailureShown()) {
      logOnly(&mainWindow, e);
      return;
    }
    reportFailureOfActivation(mainWindow, std::current_exception());
  } catch (...) {
    reportFailureOfActivation(mainWindow, std::current_exception());
  }
}

void forgetReturnOfReport() { returnOfReport = nullptr; }

void FormClose(workspace::TFormPrincipal& mainWindow) {
  mainWindow.AIBVOQ.disconnect();
  releaseConnectionsWithoutWindows();
}

void eRodapeClick(workspace::TFormPrincipal& mainWindow) { mainWindow.eCodigo->setFocus(); }

}  // namespace plugin
