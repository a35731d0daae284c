// "Gravar": the save run from its button.
#include "persist/SaveRun.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

// The button saves whether or not a field was edited (F5 only after an edit).
// The field being typed in is finished first, as F5 finishes it.
void btGravarClick(workspace::TFormPrincipal& w) {
  workspace::state().SemConfirmacao = false;
  if (w.focused() != w.eCodigo) w.finishEdit();
  GravarCalculo(w);
}

}  // namespace persist
