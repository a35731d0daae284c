#pragma once
// The pricing handlers of the main window's fields. An entry keeps the value
// a field had when it got the focus; leaving an edited field marks the
// workspace as edited (DadosAlterados) and runs the calculation.
namespace workspace {
class TFormPrincipal;
}

namespace pricing {

// Leaving a purchase or rate field (eNF, eDolarEntrada, ePedido,
// eDolarEntradaCalculado, ePIS_Entrada, eCofins_Entrada, eFrete,
// eValorFabrica, eFilial, eCAT, ePIS_Saida, eCofins_Saida, ePREVIDENCIA,
// eCusto, eLucro): edited, then the calculation.
void editedFieldExit(workspace::TFormPrincipal& janela);
void eIPI_EntradaEnter(workspace::TFormPrincipal& janela);
void eIPI_EntradaExit(workspace::TFormPrincipal& janela);
void eSubstituicaoEnter(workspace::TFormPrincipal& janela);
void eSubstituicaoExit(workspace::TFormPrincipal& janela);
void eICMS_EntradaEnter(workspace::TFormPrincipal& janela);
void eICMS_EntradaExit(workspace::TFormPrincipal& janela);
// Entering eFrete: with a substituição the ICMS credit is cleared; then the
// calculation.
void eFreteEnter(workspace::TFormPrincipal& janela);
// Entering eICMS_Saida puts back the rate last typed there.
void eICMS_SaidaEnter(workspace::TFormPrincipal& janela);
void eICMS_SaidaExit(workspace::TFormPrincipal& janela);
// A new purchase entry: the out-of-state step may run again, and the
// substituição loaded is pinned.
void eDataEntradaEnter(workspace::TFormPrincipal& janela);
// Leaving the 30-day price: the calculation, then the five prices derived
// from it.
void VlCalculado2Exit(workspace::TFormPrincipal& janela);
// Enter in "Margem desejada %" (a dot types a comma): the 30-day price for
// the margin typed (TargetMargin.h); a box says why when none is applied.
void eMargemDesejadaKeyPress(workspace::TFormPrincipal& janela, char32_t& Key);
// "Todas as lojas (F7)" (EveryStoreCommand.cpp): the purchase typed at the
// thirteen stores in a read-only window (TFormLojas.h); a box when no
// product is loaded.
void CompararLojas(workspace::TFormPrincipal& janela);
// Entering VlBalcao6 (and eDifBalcao2): VlBalcao5 plus 10 %.
void VlBalcao6Enter(workspace::TFormPrincipal& janela);
// A change of eCusto, VlBalcao5 or VlBalcao6: the counter margins and the
// price changes.
void eCustoChange(workspace::TFormPrincipal& janela);

}  // namespace pricing
