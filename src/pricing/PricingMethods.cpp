// The pricing methods and handlers of the main window. Each delegates to
// the pricing functions; the handlers keep the memory of typed values and
// mark the workspace as edited before a run.
#include "workspace/ProcessState.h"
#include "pricing/PriceChange.h"
#include "pricing/Commission.h"
#include "pricing/CostBuildUp.h"
#include "pricing/OutOfState.h"
#include "pricing/PriceLevels.h"
#include "pricing/Rounding.h"
#include "pricing/StoreRules.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

workspace::TypedValues& digitado() { return workspace::state().digitado; }
void marcarAlterado() { workspace::state().DadosAlterados = true; }

}  // namespace

void TFormPrincipal::CalcularPrecos() { pricing::CalcularPrecos(*this); }
void TFormPrincipal::HabilitarPrecos() { pricing::HabilitarPrecos(*this); }
void TFormPrincipal::CalcularLucroBalcao() { pricing::CalcularLucroBalcao(*this); }
double TFormPrincipal::CalcularMargem(double preco, double custo) { return pricing::CalcularMargem(preco, custo); }
void TFormPrincipal::CalcularPrecosDerivados() { pricing::CalcularPrecosDerivados(*this); }
double TFormPrincipal::CalcularCustoTabela(const std::string& tabela, double preco) {
  return pricing::CalcularCustoTabela(*this, tabela, preco);
}
double TFormPrincipal::DespesaTabela(const std::string& tabela) { return pricing::DespesaTabela(*this, tabela); }
double TFormPrincipal::CalcularComissao(long long codigo, const std::string& nome, const std::string& classe) {
  return pricing::CalcularComissao(codigo, nome, classe);
}
void TFormPrincipal::TravarCampo(ui::Control& Campo) { pricing::TravarCampo(Campo); }
void TFormPrincipal::LiberarCampo(ui::Control& Campo) { pricing::LiberarCampo(Campo); }

void TFormPrincipal::eNFExit(ui::Control&) {
  marcarAlterado();
  CalcularPrecos();
}

void TFormPrincipal::ePedidoExit(ui::Control&) {
  marcarAlterado();
  CalcularPrecos();
}

void TFormPrincipal::eIPI_EntradaEnter(ui::Control&) { digitado().IPI_Entrada.AoEntrar = eIPI_Entrada->value(); }

void TFormPrincipal::eIPI_EntradaExit(ui::Control&) {
  digitado().IPI_Entrada.AoSair = eIPI_Entrada->value();
  marcarAlterado();
  CalcularPrecos();
}

void TFormPrincipal::eSubstituicaoEnter(ui::Control&) {
  digitado().Substituicao.AoEntrar = eSubstituicao->value();
}

void TFormPrincipal::eSubstituicaoExit(ui::Control&) {
  digitado().Substituicao.AoSair = eSubstituicao->value();
  marcarAlterado();
  CalcularPrecos();
}

void TFormPrincipal::eICMS_EntradaEnter(ui::Control&) {
  digitado().ICMS_Entrada.AoEntrar = eICMS_Entrada->value();
}

void TFormPrincipal::eICMS_EntradaExit(ui::Control&) {
  digitado().ICMS_Entrada.AoSair = eICMS_Entrada->value();
  marcarAlterado();
  CalcularPrecos();
}

// With a substituição there is no ICMS credit: clear the rate, then
// recalculate (a rate the user typed over comes back with the run).
void TFormPrincipal::eFreteEnter(ui::Control&) {
  if (eSubstituicao->value() > 0) pricing::writeField(eICMS_Entrada, 0);
  CalcularPrecos();
}

void TFormPrincipal::ePIS_EntradaExit(ui::Control&) {
  marcarAlterado();
  CalcularPrecos();
}

void TFormPrincipal::eICMS_SaidaEnter(ui::Control&) {
  if (digitado().IcmsSaidaDigitado > 0) pricing::writeField(eICMS_Saida, digitado().IcmsSaidaDigitado);
}

void TFormPrincipal::eICMS_SaidaExit(ui::Control&) {
  marcarAlterado();
  digitado().IcmsSaidaDigitado = eICMS_Saida->value();
  CalcularPrecos();
}

// eDataEntrada follows eData, whose entry loads the product: the
// substituição loaded with the last calculation is pinned right after. A new
// purchase entry starts here, so the out-of-state step may run again.
void TFormPrincipal::eDataEntradaEnter(ui::Control&) {
  workspace::state().ForaEstadoFeito = false;
  digitado().Substituicao.AoSair = eSubstituicao->value();
}

void TFormPrincipal::VlCalculado2Exit(ui::Control&) {
  marcarAlterado();
  CalcularPrecos();
  CalcularPrecosDerivados();
}

void TFormPrincipal::VlBalcao6Enter(ui::Control&) {
  pricing::writeField(VlBalcao6, VlBalcao5->value() + VlBalcao5->value() * 0.1);
}

// Also the change handler of VlBalcao5 and VlBalcao6. Text set while the
// form file is still being loaded comes before the members point at their
// controls, so the fields are looked up by name here.
void TFormPrincipal::eCustoChange(ui::Control&) {
  auto* custo = dynamic_cast<ui::NumericEdit*>(find("eCusto"));
  auto* balcao5 = dynamic_cast<ui::NumericEdit*>(find("VlBalcao5"));
  auto* balcao6 = dynamic_cast<ui::NumericEdit*>(find("VlBalcao6"));
  auto* dif1 = dynamic_cast<ui::NumericEdit*>(find("eDifBalcao1"));
  auto* dif2 = dynamic_cast<ui::NumericEdit*>(find("eDifBalcao2"));
  if (custo && balcao5 && balcao6 && dif1 && dif2) pricing::CalcularLucroBalcao(*custo, *balcao5, *balcao6, *dif1, *dif2);
  pricing::showPriceChanges(*this);
}

void TFormPrincipal::VlCalculado1Change(ui::Control&) { pricing::showPriceChanges(*this); }

void TFormPrincipal::chForaClick(ui::Control&) { pricing::chForaClick(*this); }

}  // namespace workspace
