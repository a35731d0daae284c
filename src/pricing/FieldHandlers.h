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
void editedFieldExit(workspace::TFormPrincipal& mainWindow);
void eIPI_EntradaEnter(workspace::TFormPrincipal& mainWindow);
void eIPI_EntradaExit(workspace::TFormPrincipal& mainWindow);
void eSubstituicaoEnter(workspace::TFormPrincipal& mainWindow);
void eSubstituicaoExit(workspace::TFormPrincipal& mainWindow);
void eICMS_EntradaEnter(workspace::TFormPrincipal& mainWindow);
void eICMS_EntradaExit(workspace::TFormPrincipal& mainWindow);
// Entering eFrete: with a substituição the ICMS credit is cleared; then the
// calculation.
void eFreteEnter(workspace::TFormPrincipal& mainWindow);
// Entering eICMS_Saida puts back the rate last typed there.
void eICMS_SaidaEnter(workspace::TFormPrincipal& mainWindow);
void eICMS_SaidaExit(workspace::TFormPrincipal& mainWindow);
// A new purchase entry: the out-of-state step may run again, and the
// substituição loaded is pinned.
void eDataEntradaEnter(workspace::TFormPrincipal& mainWindow);
// Leaving the 30-day price: the calculation, then the five prices derived
// from it.
void VlCalculado2Exit(workspace::TFormPrincipal& mainWindow);
// Enter in "Margem desejada %" (a dot types a comma): the 30-day price for
// the margin typed (TargetMargin.h), the field emptied and the focus on to
// the next field; a box says why when none is applied.
void eMargemDesejadaKeyPress(workspace::TFormPrincipal& mainWindow, char32_t& Key);
// "Todas as lojas (F7)" (EveryStoreCommand.cpp): the purchase typed at the
// thirteen stores in a read-only window (TFormLojas.h); a box when no
// product is loaded.
void CompararStores(workspace::TFormPrincipal& mainWindow);
// Entering VlBalcao6 (and eDifBalcao2): VlBalcao5 plus 10 %.
void VlBalcao6Enter(workspace::TFormPrincipal& mainWindow);
// A change of eCusto, VlBalcao5 or VlBalcao6: the counter margins and the
// price changes.
void eCustoChange(workspace::TFormPrincipal& mainWindow);

}  // namespace pricing
