// The save run's methods of the main window.
#include "persist/SaveRun.h"
#include "plugin/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

void TFormPrincipal::GravarCalculo() { persist::GravarCalculo(*this); }

// The button saves whether or not a field was edited (F5 only after an edit).
void TFormPrincipal::btGravarClick(ui::Control&) {
  plugin::state().SemConfirmacao = false;
  GravarCalculo();
}

}  // namespace workspace
