// The save run's methods of the main window.
#include "persist/SaveRun.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

void TFormPrincipal::GravarCalculo() { persist::GravarCalculo(*this); }

// The button saves whether or not a field was edited (F5 only after an edit).
// The field being typed in is finished first, as F5 finishes it.
void TFormPrincipal::btGravarClick(ui::Control&) {
  workspace::state().SemConfirmacao = false;
  if (focused() != eCodigo) finishEdit();
  GravarCalculo();
}

}  // namespace workspace
