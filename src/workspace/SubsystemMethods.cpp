// The window's named methods whose behaviour lives in a folder above
// workspace/: each hands the window to its subsystem.
#include "workspace/TFormPrincipal.h"

namespace workspace {

// Promotions.
void TFormPrincipal::CarregarPromocoes() { subsystems_.promotions.CarregarPromocoes(*this); }
void TFormPrincipal::DesativarPromocoes() { subsystems_.promotions.DesativarPromocoes(*this); }
void TFormPrincipal::AtivarPromocoes() { subsystems_.promotions.AtivarPromocoes(*this); }
void TFormPrincipal::cb50000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "50000"); }
void TFormPrincipal::cb60000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "60000"); }
void TFormPrincipal::cb70000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "70000"); }
void TFormPrincipal::cb80000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "80000"); }
void TFormPrincipal::cb90000Click(ui::Control&) { subsystems_.promotions.tableBoxClick(*this, "90000"); }
void TFormPrincipal::cb50000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb60000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb70000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb80000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::cb90000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {
  subsystems_.promotions.tableBoxMouseDown(*this);
}
void TFormPrincipal::Label84Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label90Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label106Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label118Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::Label121Click(ui::Control& Sender) { subsystems_.promotions.codeLabelClick(*this, Sender); }
void TFormPrincipal::btFlagsClick(ui::Control&) { subsystems_.promotions.btFlagsClick(*this); }
void TFormPrincipal::ePromoNumericaExit(ui::Control&) { subsystems_.promotions.ePromoNumericaExit(*this); }
void TFormPrincipal::ePromoComissaoExit(ui::Control&) { subsystems_.promotions.ePromoComissaoExit(*this); }
void TFormPrincipal::ePromoComissaoKeyPress(ui::Control& Sender, char32_t& Key) {
  subsystems_.promotions.ePromoComissaoKeyPress(*this, Sender, Key);
}
void TFormPrincipal::eECommerceClick(ui::Control&) { subsystems_.promotions.eECommerceClick(*this); }
void TFormPrincipal::eAutomaticoClick(ui::Control&) { subsystems_.promotions.eAutomaticoClick(*this); }

// Save run and quantity breaks.
void TFormPrincipal::GravarCalculo() { subsystems_.saving.GravarCalculo(*this); }
void TFormPrincipal::btGravarClick(ui::Control&) { subsystems_.saving.btGravarClick(*this); }
void TFormPrincipal::eQde503Exit(ui::Control&) { subsystems_.saving.eQde503Exit(*this); }
void TFormPrincipal::eQde60Exit(ui::Control&) { subsystems_.saving.eQde60Exit(*this); }
// Leaving a field inside a group writes nothing: the group is written when
// its last field is left.
void TFormPrincipal::eQde701Exit(ui::Control&) {}
void TFormPrincipal::eQde704Exit(ui::Control&) { subsystems_.saving.eQde704Exit(*this); }
void TFormPrincipal::eQde80Exit(ui::Control&) { subsystems_.saving.eQde80Exit(*this); }
void TFormPrincipal::eQde501KeyPress(ui::Control& Sender, char32_t& Key) {
  subsystems_.saving.eQde501KeyPress(*this, Sender, Key);
}

}  // namespace workspace
