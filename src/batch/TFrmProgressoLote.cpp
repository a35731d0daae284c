#include "batch/TFrmProgressoLote.h"

#include "ui/FormFile.h"
#include "ui/FrontEnd.h"

namespace batch {

TFrmProgressoLote::TFrmProgressoLote() : ui::Form("FrmProgressoLote") {
  bindHandler("btPararClick", [this](ui::Control&) { PedirParada(); });
  bindFormKeyDown("FormKeyDown", [this](ui::Form&, ui::Key& key, ui::Shift) {
    if (key != ui::Key::Escape) return;
    key = ui::Key::None;
    PedirParada();
  });
  ui::loadForm(*this, ui::embeddedForm("TFrmProgressoLote"), "TFrmProgressoLote.form");
  // Closing the window by its frame is a way to ask for the stop too.
  onClose = [this](ui::Form&) { PedirParada(); };
  lblProgresso = &label("lblProgresso");
  btParar = &get<ui::Button>("btParar");
}

void TFrmProgressoLote::PedirParada() {
  if (paradaPedida_ || perguntando_) return;
  perguntando_ = true;
  const bool sim = ui::dialogs().confirm(kPergunta, ui::MsgButton::No);
  perguntando_ = false;
  if (!sim) return;
  paradaPedida_ = true;
  btParar->setEnabled(false);
  btParar->setCaption("Parando...");
}

void TFrmProgressoLote::MostrarProgresso(const std::string& texto) { lblProgresso->setCaption(texto); }

}  // namespace batch
