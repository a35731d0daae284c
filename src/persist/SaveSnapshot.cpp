/*
 * Reads the controls, the window's own members and the process state into one struct, without
 * checking or recalculating anything. What the caller gets is the window at that moment: a field
 * still being typed in must be finished before the call, and a later edit does not reach the save
 * under way.
 */
#include "persist/SaveSnapshot.h"

#include "workspace/TFormPrincipal.h"

namespace persist {

namespace {

// The cast checks no range, so the field's whole value has to fit an int.
int quantity(const ui::NumericEdit* field) { return static_cast<int>(field->intValue()); }

}  // namespace

SaveSnapshot takeSnapshot(const workspace::TFormPrincipal& w) {
  SaveSnapshot s;
  s.store = w.eLojas->text();
  s.user = w.UsuarioAtual;
  s.produto = w.produto;
  s.lblProduto = w.lblProduto->caption();
  s.lblCodigo = w.lblCodigo->caption();

  // Filled by position: the four price levels take indexes 0 to 3 and the counter prices 4 and 5.
  // A changed order would compile and put prices in the wrong columns.
  s.prices = {w.VlCalculado1->value(), w.VlCalculado2->value(), w.VlCalculado3->value(),
              w.VlCalculado4->value(), w.VlBalcao5->value(),    w.VlBalcao6->value()};
  s.eCusto = w.eCusto->value();
  // Same indexes as the levels in prices: currentPrices[2] is the old price beside VlCalculado3.
  s.currentPrices = {w.vlAtual1->value(), w.vlAtual2->value(), w.vlAtual3->value(), w.vlAtual4->value()};

  s.eQuantMaxima = quantity(w.eQuantMaxima);
  s.eQde501 = quantity(w.eQde501);
  s.eQde502 = quantity(w.eQde502);
  s.eQde503 = quantity(w.eQde503);
  s.eQde60 = quantity(w.eQde60);
  s.eQde701 = quantity(w.eQde701);
  s.eQde702 = quantity(w.eQde702);
  s.eQde703 = quantity(w.eQde703);
  s.eQde704 = quantity(w.eQde704);
  s.eQde80 = quantity(w.eQde80);

  s.eDataEntrada = w.eDataEntrada->date();
  s.eNF = w.eNF->value();
  s.ePedido = w.ePedido->value();
  s.eIPI_Entrada = w.eIPI_Entrada->value();
  s.vIPI_Entrada = w.vIPI_Entrada->value();
  s.eFrete = w.eFrete->value();
  s.vFrete = w.vFrete->value();
  s.eICMS_Entrada = w.eICMS_Entrada->value();
  s.vICMS_Entrada = w.vICMS_Entrada->value();
  s.eSubstituicao = w.eSubstituicao->value();
  s.vSubstituicao = w.vSubstituicao->value();
  s.ePIS_Entrada = w.ePIS_Entrada->value();
  s.vPIS_Entrada = w.vPIS_Entrada->value();
  s.eCofins_Entrada = w.eCofins_Entrada->value();
  s.vCofins_Entrada = w.vCofins_Entrada->value();
  s.eValorFabrica = w.eValorFabrica->value();
  s.eFilial = w.eFilial->value();
  s.eCATWhole = w.eCAT->intValue();
  s.eICMS_Saida = w.eICMS_Saida->value();
  s.vICMS_Saida = w.vICMS_Saida->value();
  s.eIPI_Saida = w.eIPI_Saida->value();
  s.vIPI_Saida = w.vIPI_Saida->value();
  s.vPIS_Saida = w.vPIS_Saida->value();
  s.vCofins_Saida = w.vCofins_Saida->value();
  s.eDespesas = w.eDespesas->value();
  s.tableCost = pricing::tableCostFieldsOf(w);

  // The quotes are copied even when the group is hidden; eDolarVisible travels with them so that
  // the writer can decide.
  s.eDolarEntrada = w.eDolarEntrada->value();
  s.eDolarEntradaCalculado = w.eDolarEntradaCalculado->value();
  s.eDolarVisible = w.eDolar->visible();
  s.negociado = {w.eDolarNegociado->value(), w.eDtDolarNegociado->date()};
  s.calculado = {w.eDolarCalculado->value(), w.eDtDolarCalculado->date()};
  s.pago = {w.eDolarPago->value(), w.eDtDolarPago->date()};
  s.recalculado = {w.eDolarRecalculado->value(), w.eDtDolarRecalculado->date()};

  s.eECommerce = w.eECommerce->checked();
  s.atualizarTabela = w.AtualizarTabela;
  // Exact comparison: "sim" or an empty text gives false.
  s.automatico = w.eAutomatico->text() == "SIM";
  // Comes from the process state, not the window, and is fixed here for the whole save.
  s.foraEstadoFeito = workspace::state().ForaEstadoFeito;
  return s;
}

}  // namespace persist
