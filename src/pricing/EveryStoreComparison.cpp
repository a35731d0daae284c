#include "pricing/EveryStoreComparison.h"

#include <memory>

#include "stores/StoreRegistry.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// While it lives, the process's front end is a headless one of its own and
// the process-wide state is kept aside; both are put back at the end, also
// when an error leaves early.
class Aside {
 public:
  Aside() : previous_(&ui::frontEnd()), saved_(workspace::state()) {
    quiet_.scripted().setLenient(true);
    ui::setFrontEnd(&quiet_);
  }
  ~Aside() {
    ui::setFrontEnd(previous_);
    workspace::state() = saved_;
  }
  Aside(const Aside&) = delete;
  Aside& operator=(const Aside&) = delete;

  ui::HeadlessFrontEnd& frontEnd() { return quiet_; }

 private:
  ui::FrontEnd* previous_;
  workspace::ProcessState saved_;
  ui::HeadlessFrontEnd quiet_;
};

// A main window opened as the host opens one (on the main store's database,
// the store list on its first store, the focus in the code field) with the
// user and connection lines of `like`, then shown (its activation reads the
// rights).
std::unique_ptr<workspace::TFormPrincipal> openLike(const workspace::TFormPrincipal& like, ui::HeadlessFrontEnd& fe) {
  auto& st = workspace::state();
  auto mainWindow = std::make_unique<workspace::TFormPrincipal>(like.subsystems());
  mainWindow->setCaption(like.caption());
  mainWindow->FCaption->setCaption(like.caption());
  mainWindow->UsuarioAtual = like.UsuarioAtual;
  const std::string mainOne = st.storePaths[stores::kMainStore].empty() ? st.BancoRetorno
                                                                          : st.storePaths[stores::kMainStore];
  mainWindow->AIBVOQ.setDatabaseName(mainOne);
  mainWindow->AIBVOQ.params() = like.AIBVOQ.params();
  mainWindow->AIBVOQ.connect();
  st.BancoRetorno = mainOne;
  mainWindow->LimparRodape();
  st.EmLote = false;
  st.SemConfirmacao = false;
  for (ui::Label* label : {mainWindow->Label57, mainWindow->Label1, mainWindow->Label8, mainWindow->LabelLucroBravon})
    label->setCaption("");
  mainWindow->eLojas->setItemIndex(0);
  mainWindow->eLojas->setFocus();
  st.LojaAtual = mainWindow->eLojas->text();
  mainWindow->eCodigo->setFocus();
  ui::runEvent([&] { fe.show(*mainWindow, nullptr); });
  return mainWindow;
}

}  // namespace

WhatIfRequest purchaseOf(const workspace::TFormPrincipal& w) {
  WhatIfRequest request;
  request.store = w.eLojas->text();
  request.code = w.CodeTyped();
  auto set = [&](const ui::Control& c) { request.sets.emplace_back(c.name(), c.text()); };
  if (w.eDolarEntrada->enabled()) set(*w.eDolarEntrada);
  if (w.eDolarEntradaCalculado->enabled()) set(*w.eDolarEntradaCalculado);
  for (const ui::NumericEdit* c : {w.eNF, w.ePedido, w.eIPI_Entrada, w.eSubstituicao, w.ePIS_Entrada, w.eCofins_Entrada,
                                   w.eFrete, w.eICMS_Entrada, w.VlCalculado2})
    set(*c);
  return request;
}

std::vector<WhatIfSheet> compareAtEveryStore(const workspace::TFormPrincipal& w, const WhatIfRequest& request) {
  validate(request);
  Aside aside;
  std::vector<WhatIfSheet> sheets;
  {
    auto mainWindow = openLike(w, aside.frontEnd());
    sheets = runWhatIfAtEveryStore(*mainWindow, request, aside.frontEnd().scripted());
    mainWindow->AIBVOQ.disconnect();
  }
  return sheets;
}

}  // namespace pricing
