// "Todas as lojas (F7)": the purchase typed in the window at every store,
// side by side, in a window that changes nothing.
#include "pricing/EveryStoreComparison.h"
#include "pricing/FieldHandlers.h"
#include "pricing/TFormLojas.h"
#include "ui/Dialogs.h"
#include "ui/FrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

void CompararStores(workspace::TFormPrincipal& w) {
  if (!workspace::state().ProdutoCarregado) {
    ui::dialogs().information("Carregue um produto antes de comparar as lojas.");
    return;
  }
  const WhatIfRequest compra = purchaseOf(w);
  ui::dialogs().setWaitCursor(true);
  std::vector<WhatIfSheet> folhas;
  try {
    folhas = compareAtEveryStore(w, compra);
  } catch (...) {
    ui::dialogs().setWaitCursor(false);
    throw;
  }
  ui::dialogs().setWaitCursor(false);
  TFormLojas mainWindow(std::move(folhas), w.eLojas->text(), compra);
  mainWindow.showModal();
}

}  // namespace pricing
