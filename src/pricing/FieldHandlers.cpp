// The pricing handlers of the main window's fields: they keep the memory of
// typed values and mark the workspace as edited before a run.
#include "pricing/FieldHandlers.h"

#include "pricing/CostBuildUp.h"
#include "pricing/PriceChange.h"
#include "pricing/PriceLevels.h"
#include "pricing/StoreRules.h"
#include "ui/Rounding.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

using workspace::TFormPrincipal;

namespace {

workspace::TypedValues& digitado() { return workspace::state().digitado; }
void markChanged() { workspace::state().DadosAlterados = true; }

}  // namespace

void editedFieldExit(TFormPrincipal& w) {
  markChanged();
  CalcularPrecos(w);
}

namespace {

// The value a rate field holds when the clerk leaves it, kept beside the one
// it held on entry, then the run as for any edited field.
void leaveTypedRate(TFormPrincipal& w, workspace::ValorDigitado& typed, const ui::NumericEdit* field) {
  typed.AoSair = field->value();
  editedFieldExit(w);
}

}  // namespace

void eIPI_EntradaEnter(TFormPrincipal& w) { digitado().IPI_Input.AoEntrar = w.eIPI_Entrada->value(); }
void eIPI_EntradaExit(TFormPrincipal& w) { leaveTypedRate(w, digitado().IPI_Input, w.eIPI_Entrada); }

void eSubstituicaoEnter(TFormPrincipal& w) { digitado().Substituicao.AoEntrar = w.eSubstituicao->value(); }
void eSubstituicaoExit(TFormPrincipal& w) { leaveTypedRate(w, digitado().Substituicao, w.eSubstituicao); }

void eICMS_EntradaEnter(TFormPrincipal& w) { digitado().ICMS_Input.AoEntrar = w.eICMS_Entrada->value(); }
void eICMS_EntradaExit(TFormPrincipal& w) { leaveTypedRate(w, digitado().ICMS_Input, w.eICMS_Entrada); }

// With a substituição there is no ICMS credit: clear the rate, then
// recalculate (a rate the user typed over comes back with the run).
void eFreteEnter(TFormPrincipal& w) {
  if (w.eSubstituicao->value() > 0) writeField(w.eICMS_Entrada, 0);
  CalcularPrecos(w);
}

void eICMS_SaidaEnter(TFormPrincipal& w) {
  if (digitado().IcmsSaidaDigitado > 0) writeField(w.eICMS_Saida, digitado().IcmsSaidaDigitado);
}

void eICMS_SaidaExit(TFormPrincipal& w) {
  markChanged();
  digitado().IcmsSaidaDigitado = w.eICMS_Saida->value();
  CalcularPrecos(w);
}

// eDataEntrada follows eData, whose entry loads the product: the
// substituição loaded with the last calculation is pinned right after. A new
// purchase entry starts here, so the out-of-state step may run again.
void eDataEntradaEnter(TFormPrincipal& w) {
  workspace::state().ForaEstadoFeito = false;
  digitado().Substituicao.AoSair = w.eSubstituicao->value();
}

void VlCalculado2Exit(TFormPrincipal& w) {
  markChanged();
  CalcularPrecos(w);
  CalcularPrecosDerivados(w);
}

void VlBalcao6Enter(TFormPrincipal& w) {
  writeField(w.VlBalcao6, w.VlBalcao5->value() + w.VlBalcao5->value() * 0.1);
}

// Also the change handler of VlBalcao5 and VlBalcao6. Text set while the
// form file is still being loaded comes before the members point at their
// controls, so the fields are looked up by name here.
void eCustoChange(TFormPrincipal& w) {
  auto* custo = dynamic_cast<ui::NumericEdit*>(w.find("eCusto"));
  auto* counter5 = dynamic_cast<ui::NumericEdit*>(w.find("VlBalcao5"));
  auto* counter6 = dynamic_cast<ui::NumericEdit*>(w.find("VlBalcao6"));
  auto* dif1 = dynamic_cast<ui::NumericEdit*>(w.find("eDifBalcao1"));
  auto* dif2 = dynamic_cast<ui::NumericEdit*>(w.find("eDifBalcao2"));
  if (custo && counter5 && counter6 && dif1 && dif2) CalcularLucroBalcao(*custo, *counter5, *counter6, *dif1, *dif2);
  showPriceChanges(w);
}

}  // namespace pricing
