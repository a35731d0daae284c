/*
 * Shows the progress text of a batch run and records the user's wish to stop it. Nothing is
 * interrupted here: AskStopped only sets a flag, which the run has to read through stoppedAsked().
 */
#include "batch/TFrmProgressoLote.h"

#include "ui/FormFile.h"
#include "ui/FrontEnd.h"

namespace batch {

TFrmProgressoLote::TFrmProgressoLote() : ui::Form("FrmProgressoLote") {
  bindHandler("btPararClick", [this](ui::Control&) { AskStopped(); });
  setShortcuts({{ui::Key::Escape, "Pede para parar o cálculo em lote (Parar)", [this](ui::Key& key) {
                   key = ui::Key::None;
                   AskStopped();
                 }}});
  ui::loadForm(*this, ui::embeddedForm("TFrmProgressoLote"), "TFrmProgressoLote.form");
  // Closing the window by its frame is a way to ask for the stop too.
  onClose = [this](ui::Form&) { AskStopped(); };
  lblProgresso = &label("lblProgresso");
  btParar = &get<ui::Button>("btParar");
}

void TFrmProgressoLote::AskStopped() {
  // asking_ covers the time the question is open, when Esc or closing the window could call this
  // again and put up a second one.
  if (stoppedAsked_ || asking_) return;
  asking_ = true;
  const bool yes = ui::dialogs().confirm(kQuestionText, ui::MsgButton::No);
  asking_ = false;
  if (!yes) return;
  stoppedAsked_ = true;
  btParar->setEnabled(false);
  btParar->setCaption("Parando...");
}

void TFrmProgressoLote::ShowProgress(const std::string& texto) { lblProgresso->setCaption(texto); }

}  // namespace batch
