#pragma once
// What a save run writes, read from the main window once as the run starts
// writing (takeSnapshot): the prices and cost shown, the quantity breaks,
// the purchase data, taxes and dollar quotes, the loaded product, the user
// and the flags that choose the writes. Every row of one save is written
// from the same snapshot, and the writers (Records.h) need no window.
//
// The members hold the window's fields' values and bear the fields' names:
// a number field as NumericEdit::value(), a quantity as its whole value, a
// date as the picker's date.
#include <array>
#include <string>

#include "platform/Date.h"
#include "pricing/TableCost.h"
#include "workspace/ProcessState.h"

namespace workspace {
class TFormPrincipal;
}

namespace persist {

// The four price levels ("A Vista", "30 dias", "30 60 dias",
// "30 60 90 dias") and the two counter prices, in column order.
using PriceSet = std::array<double, 6>;
// The quantity breaks Quant1 to Quant4.
using QuantitySet = std::array<int, 4>;

// A dollar quote of imported goods and its day.
struct DollarQuote {
  double value = 0;
  platform::Date day;
};

struct SaveSnapshot {
  std::string store;  // eLojas
  std::string user;   // UsuarioAtual
  workspace::ProductAttributes produto;
  std::string lblProduto;  // the product's caption
  std::string lblCodigo;   // the reference code a promotion row names, as shown

  // VlCalculado1..4, VlBalcao5, VlBalcao6; eCusto.
  PriceSet prices{};
  double eCusto = 0;
  // vlAtual1..4: the prices the product had.
  std::array<double, 4> currentPrices{};

  // The quantity breaks of the product and of each table's group.
  int eQuantMaxima = 0;
  int eQde501 = 0, eQde502 = 0, eQde503 = 0, eQde60 = 0;
  int eQde701 = 0, eQde702 = 0, eQde703 = 0, eQde704 = 0, eQde80 = 0;

  // The purchase entry and the amounts the calculation made.
  platform::Date eDataEntrada;
  double eNF = 0, ePedido = 0, eIPI_Entrada = 0, vIPI_Entrada = 0, eFrete = 0, vFrete = 0;
  double eICMS_Entrada = 0, vICMS_Entrada = 0, eSubstituicao = 0, vSubstituicao = 0;
  double ePIS_Entrada = 0, vPIS_Entrada = 0, eCofins_Entrada = 0, vCofins_Entrada = 0;
  double eValorFabrica = 0, eFilial = 0;
  long long eCATWhole = 0;  // eCAT's whole part (NumericEdit::intValue)
  double eICMS_Saida = 0, vICMS_Saida = 0, eIPI_Saida = 0, vIPI_Saida = 0;
  double vPIS_Saida = 0, vCofins_Saida = 0, eDespesas = 0;
  // What a table product's cost is computed from (pricing/TableCost.h).
  pricing::TableCostFields tableCost;

  // Dollar quotes: written only when the group shows (eDolar visible, as
  // the load of imported goods leaves it).
  double eDolarEntrada = 0, eDolarEntradaCalculado = 0;
  bool eDolarVisible = false;
  DollarQuote negociado, calculado, pago, recalculado;

  bool eECommerce = false;       // the product is sold on the site
  bool atualizarTabela = false;  // AtualizarTabela: the promotion rows are written
  bool automatico = false;       // eAutomatico shows "SIM"
  // ForaEstadoFeito: the out-of-state save of a table product, which
  // leaves the product rows as the first save wrote them.
  bool foraEstadoFeito = false;
};

// The snapshot of the window and of the process state as they are now.
SaveSnapshot takeSnapshot(const workspace::TFormPrincipal& w);

}  // namespace persist
