// "Todas as lojas (F9)": the purchase typed in the window at every store,
// side by side, in a window that changes nothing.
#include "pricing/EveryStoreComparison.h"
#include "pricing/TFormLojas.h"
#include "ui/Dialogs.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

void TFormPrincipal::btLojasClick(ui::Control&) { CompararLojas(); }

void TFormPrincipal::CompararLojas() {
  if (!state().ProdutoCarregado) {
    ui::dialogs().information("Carregue um produto antes de comparar as lojas.");
    return;
  }
  const pricing::WhatIfRequest compra = pricing::purchaseOf(*this);
  ui::dialogs().setWaitCursor(true);
  std::vector<pricing::WhatIfSheet> folhas;
  try {
    folhas = pricing::compareAtEveryStore(*this, compra);
  } catch (...) {
    ui::dialogs().setWaitCursor(false);
    throw;
  }
  ui::dialogs().setWaitCursor(false);
  pricing::TFormLojas janela(std::move(folhas), eLojas->text(), compra);
  janela.showModal();
}

}  // namespace workspace
