/*
 * Adds up the output cost of a product at a given price from values an earlier calculation run
 * left on the window. One overload copies those fields into a plain struct and hands it to the
 * other, which does the arithmetic without touching a control. Sale taxes are scaled by one shared
 * factor, entry credits come off after that scaling, and the table's expense is added unscaled.
 */
#include "pricing/TableCost.h"

#include "pricing/Arithmetic.h"
#include "pricing/CostBuildUp.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

TableCostFields tableCostFieldsOf(const workspace::TFormPrincipal& w) {
  TableCostFields f;
  f.eCAT = w.eCAT->value();
  f.ePedido = w.ePedido->value();
  f.eNF = w.eNF->value();
  f.vIPI_Saida = w.vIPI_Saida->value();
  f.eICMS_Saida = w.eICMS_Saida->value();
  f.vICMS_Entrada = w.vICMS_Entrada->value();
  f.ePIS_Saida = w.ePIS_Saida->value();
  f.vPIS_Entrada = w.vPIS_Entrada->value();
  f.eCofins_Saida = w.eCofins_Saida->value();
  f.vCofins_Entrada = w.vCofins_Entrada->value();
  f.eIRPJ = w.eIRPJ->value();
  f.eCSLL = w.eCSLL->value();
  f.ePREVIDENCIA = w.ePREVIDENCIA->value();
  f.eValorFabrica = w.eValorFabrica->value();
  return f;
}

double CalcularCustoTabela(const TableCostFields& f, const workspace::ProductAttributes& produto,
                           const std::string& tabela, double preco) {
  double factor = 1;
  // From an eCAT of 100 up the factor stays 1. Below that, with ePedido 150, eNF 100 and preco 200
  // it is 140 / 200 = 0.7, so a rate on preco is in effect charged on 1.4 times eNF.
  if (f.eCAT < 100) factor = f.ePedido == f.eNF ? 0.5 : divide(f.eNF * 1.4, preco);

  // This is an amount, not a rate, so it is not taken as a percentage of preco.
  const double ipi = f.vIPI_Saida > 0 ? f.vIPI_Saida * factor : 0;

  // The ICMS credit is deducted here at every store.
  double icms = f.eICMS_Saida > 0 ? percentOf(f.eICMS_Saida, preco) : 0;
  // The credit comes off whole, after the factor, so the result can be negative and lower the
  // total.
  if (icms > 0) icms = icms * factor - f.vICMS_Entrada;

  // The entry credit is deducted whenever there is one, also where the sale
  // rate is 0 (unlike the ICMS credit, which needs an ICMS amount).
  auto saleTax = [&](double rate, double credit) {
    double amount = rate > 0 ? percentOf(rate, preco) * factor : 0.0;
    if (credit > 0) amount -= credit;
    return amount;
  };
  const double pis = saleTax(f.ePIS_Saida, f.vPIS_Entrada);
  const double cofins = saleTax(f.eCofins_Saida, f.vCofins_Entrada);

  auto share = [&](double rate) { return rate > 0 ? percentOf(rate, preco) * factor : 0.0; };
  const double irpj = share(f.eIRPJ), csll = share(f.eCSLL), prev = share(f.ePREVIDENCIA);

  const double despesa = DespesaTabela(tabela, produto);
  // The expense applies to the full price, even when the factor reduces the taxes.
  const double desp = despesa > 0 ? percentOf(despesa, preco) : 0;

  return f.eValorFabrica + desp + prev + irpj + csll + ipi + icms + pis + cofins;
}

double CalcularCustoTabela(workspace::TFormPrincipal& w, const std::string& tabela, double preco) {
  const double cost = CalcularCustoTabela(tableCostFieldsOf(w), w.produto, tabela, preco);
  TravarCampo(*w.eDespesas);
  return cost;
}

}  // namespace pricing
