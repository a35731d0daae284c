#pragma once
// The output cost of the product at another price under a price table: what
// a save gives each table product it writes. It is computed from the rates
// and amounts the last calculation run left on the window, read once
// (tableCostFieldsOf), so the cost needs no window.
#include <string>

namespace workspace {
class TFormPrincipal;
struct ProductAttributes;
}  // namespace workspace

namespace pricing {

// The window's fields the cost reads, as their values (NumericEdit::value).
struct TableCostFields {
  double eCAT = 0, ePedido = 0, eNF = 0;
  double vIPI_Saida = 0, eICMS_Saida = 0, vICMS_Entrada = 0;
  double ePIS_Saida = 0, vPIS_Entrada = 0, eCofins_Saida = 0, vCofins_Entrada = 0;
  double eIRPJ = 0, eCSLL = 0, ePREVIDENCIA = 0;
  double eValorFabrica = 0;
};

TableCostFields tableCostFieldsOf(const workspace::TFormPrincipal& w);

// The cost at `preco` under `tabela` ("NORMAL", "50000" ... "90000"), with
// the table's expense percentage for a product of these kinds
// (DespesaTabela); unrounded. Throws DivisionByZero when the CAT is below
// 100, the order and invoice values differ and preco is 0.
double CalcularCustoTabela(const TableCostFields& f, const workspace::ProductAttributes& produto,
                           const std::string& tabela, double preco);

// The same from the window's fields as they are now; writes nothing, but
// locks eDespesas as DespesaTabela does (not when it throws).
double CalcularCustoTabela(workspace::TFormPrincipal& w, const std::string& tabela, double preco);

}  // namespace pricing
