// Routines of the main window whose subsystems come later: the sales footer
// and the promotion row, the quantity breaks, the flags dialog and the
// product switches (issue 7). Each does here only what is safe without its
// subsystem: the panel routines reset and enable controls and write
// nothing; the handlers do nothing. This file goes, routine by routine, as
// those land.
#include <initializer_list>
#include <utility>

#include "plugin/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

// Promotion panel (issue 7). Without a loaded product the click handlers
// write nothing, so unchecking only resets the panel.
void TFormPrincipal::DesativarPromocoes() {
  const std::pair<ui::CheckBox*, ui::Label*> tabelas[] = {
      {cb50000, Label84}, {cb60000, Label90}, {cb70000, Label106}, {cb80000, Label118}, {cb90000, Label121}};
  for (auto [box, codigo] : tabelas) {
    box->setChecked(false);
    box->setEnabled(false);
    codigo->setEnabled(false);
  }
  for (auto* f : {eVlr50, eQde501, eQde502, eQde503, eVlr60, eVlr602, eQde60, eVlr70, eQde701, eQde702,
                  eQde703, eQde704, eVlr80, eQde80, eVlr90})
    f->setEnabled(false);
}

void TFormPrincipal::AtivarPromocoes() {
  plugin::state().ProdutoCarregado = false;
  for (auto* f : {eVlr50, eQde501, eQde502, eQde503, eVlr60, eVlr602, eQde60, eVlr70, eQde701, eQde702,
                  eQde703, eQde704, eVlr80, eQde80, eVlr90})
    f->setEnabled(true);
  for (ui::Control* c : std::initializer_list<ui::Control*>{cb50000, Label84, cb60000, Label90, cb70000,
                                                           Label106, cb80000, Label118, cb90000, Label121})
    c->setEnabled(true);
}

// Sales footer (issue 7): the footer stays as the load emptied it.
void TFormPrincipal::ExibirRodape() {}
void TFormPrincipal::CarregarPromocoes() {}
void TFormPrincipal::AIBVOQAfterConnect(ui::Control&) {}
void TFormPrincipal::cBravonClick(ui::Control&) {}
void TFormPrincipal::cBravonMouseUp(ui::Control&, ui::MouseButton, ui::Shift, int, int) {}
void TFormPrincipal::Button7Click(ui::Control&) {}
void TFormPrincipal::Button7KeyPress(ui::Control&, char32_t&) {}

// Promotion check boxes and code labels (issue 7).
void TFormPrincipal::cb50000Click(ui::Control&) {}
void TFormPrincipal::cb60000Click(ui::Control&) {}
void TFormPrincipal::cb70000Click(ui::Control&) {}
void TFormPrincipal::cb80000Click(ui::Control&) {}
void TFormPrincipal::cb90000Click(ui::Control&) {}
void TFormPrincipal::cb50000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {}
void TFormPrincipal::cb60000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {}
void TFormPrincipal::cb70000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {}
void TFormPrincipal::cb80000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {}
void TFormPrincipal::cb90000MouseDown(ui::Control&, ui::MouseButton, ui::Shift, int, int) {}
void TFormPrincipal::Label84Click(ui::Control&) {}
void TFormPrincipal::Label90Click(ui::Control&) {}
void TFormPrincipal::Label106Click(ui::Control&) {}
void TFormPrincipal::Label118Click(ui::Control&) {}
void TFormPrincipal::Label121Click(ui::Control&) {}

// Quantity breaks (issue 7).
void TFormPrincipal::eQde503Exit(ui::Control&) {}
void TFormPrincipal::eQde60Exit(ui::Control&) {}
void TFormPrincipal::eQde701Exit(ui::Control&) {}
void TFormPrincipal::eQde704Exit(ui::Control&) {}
void TFormPrincipal::eQde80Exit(ui::Control&) {}

// Flags, promotion codes and switches (issue 7).
void TFormPrincipal::btFlagsClick(ui::Control&) {}
void TFormPrincipal::ePromoNumericaExit(ui::Control&) {}
void TFormPrincipal::ePromoComissaoExit(ui::Control&) {}
void TFormPrincipal::ePromoComissaoKeyPress(ui::Control&, char32_t&) {}
void TFormPrincipal::eECommerceClick(ui::Control&) {}
void TFormPrincipal::eAutomaticoClick(ui::Control&) {}

}  // namespace workspace
