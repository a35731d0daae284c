// Stand-ins for the pricing engine's methods of the main window until
// pricing/ defines them: remove this file from CMakeLists.txt when it does
// (duplicate symbols tell). They calculate nothing; the two margin
// margin is left at 0.
#include "workspace/TFormPrincipal.h"

namespace workspace {

void TFormPrincipal::CalcularPrecos() {}
void TFormPrincipal::HabilitarPrecos() {}
void TFormPrincipal::CalcularLucroBalcao() {}
double TFormPrincipal::CalcularMargem(double, double) { return 0; }
void TFormPrincipal::eNFExit(ui::Control&) {}
void TFormPrincipal::ePedidoExit(ui::Control&) {}
void TFormPrincipal::eIPI_EntradaEnter(ui::Control&) {}
void TFormPrincipal::eIPI_EntradaExit(ui::Control&) {}
void TFormPrincipal::eSubstituicaoEnter(ui::Control&) {}
void TFormPrincipal::eSubstituicaoExit(ui::Control&) {}
void TFormPrincipal::eICMS_EntradaEnter(ui::Control&) {}
void TFormPrincipal::eICMS_EntradaExit(ui::Control&) {}
void TFormPrincipal::eFreteEnter(ui::Control&) {}
void TFormPrincipal::ePIS_EntradaExit(ui::Control&) {}
void TFormPrincipal::eICMS_SaidaEnter(ui::Control&) {}
void TFormPrincipal::eICMS_SaidaExit(ui::Control&) {}
void TFormPrincipal::eDataEntradaEnter(ui::Control&) {}
void TFormPrincipal::VlCalculado2Exit(ui::Control&) {}
void TFormPrincipal::VlBalcao6Enter(ui::Control&) {}
void TFormPrincipal::eCustoChange(ui::Control&) {}
void TFormPrincipal::chForaClick(ui::Control&) {}

}  // namespace workspace
