// "Gravar": the save run from its button.
#include "persist/SaveRun.h"
#include "ui/FrontEnd.h"
#include "workspace/FieldCaptions.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

namespace {

bool marginAboveZero(const workspace::TFormPrincipal& w) {
  return !w.eLucro->notCalculated() && w.eLucro->value() > 0;
}

}  // namespace

bool FinishEditForSave(workspace::TFormPrincipal& w) {
  const ui::Control* field = w.focused();
  const bool before = marginAboveZero(w);
  const std::string shownBefore = w.eLucro->text();
  w.finishEdit();
  if (!before || marginAboveZero(w) || w.eLucro->notCalculated() || !w.PermiteNegativo || !field) return true;
  ui::MessageBoxRequest question;
  question.text = "Ao concluir o campo " + workspace::FieldCaption(field->name()) + " a margem passou de " +
                  shownBefore + " para " + w.eLucro->text() + ". Gravar?";
  question.caption = "Confirmação";
  question.icon = ui::MsgIcon::Confirmation;
  question.buttons = {ui::MsgButton::Yes, ui::MsgButton::No};
  question.defaultButton = ui::MsgButton::No;
  return ui::dialogs().messageBox(question) == ui::MsgButton::Yes;
}

// The button saves whether or not a field was edited (F5 only after an edit).
// The field being typed in is finished first, as F5 finishes it.
void btGravarClick(workspace::TFormPrincipal& w) {
  workspace::state().SemConfirmacao = false;
  if (w.focused() != w.eCodigo && !FinishEditForSave(w)) return;
  GravarCalculo(w);
}

}  // namespace persist
