/*
 * Turns one save's snapshot, plus the prices, cost and quantities passed in, into rows of
 * Produtos, Calculo and Tabela. The three writers take the same path: restart the query and
 * transaction pair, set a statement from RecordStatements.h, bind its parameters, execute, commit.
 * They share no changing state, only the read-only snapshot and the store name. The save run
 * writes the product row first, then the calculation record on the same pair, and a promotion row
 * after both on a second pair.
 */
#include "persist/Records.h"

#include "platform/ConversionMessages.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "persist/RecordStatements.h"
#include "platform/Date.h"
#include "pricing/Commission.h"
#include "pricing/CostBuildUp.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/Rounding.h"

namespace persist {

namespace {

// The store every record names, whatever database is connected.
const std::string kStoreOfRecords(stores::kStoreOfRecords);

// The reference code shown in lblCodigo ("1234567 "): surrounding blanks
// removed, then a whole number or an error.
long long codeOfReference(const std::string& legend) {
  // Trimming only moves the ends of a view into `legend`; the empty test guards front() and back()
  // when the text is all blanks.
  std::string_view t = legend;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  // An int limits the code to 32 bits although the result is wider: "3000000000" ends in the error
  // below.
  int v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The end pointer test rejects trailing text: "1234567A" parses up to the A, which is not the
  // end.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw std::invalid_argument(platform::notAnInteger(t));
  return v;
}

// Arrays count from 0 and the parameters from 1: ("Bravon", 0) gives "Bravon1".
std::string numbered(const char* nome, std::size_t i) { return nome + std::to_string(i + 1); }

}  // namespace

std::string TableOfPrice(long long codigo) { return std::string(stores::priceTableOf(codigo)); }

bool GravarProduto(const StatementPair& pair, const SaveSnapshot& s, long long codigo, const QuantitySet& quant,
                   const PriceSet& prices, double custo) {
  // Table and commission are worked out before the pair is touched, so an exception here leaves
  // its transaction as it was.
  const std::string tabela = TableOfPrice(codigo);
  const double commission = pricing::CalcularComissao(codigo, s.produto.Nome, s.produto.Classe);
  db::restart(pair.query, pair.transaction);
  // The out-of-state save of a table product keeps the product rows as the
  // first save of this purchase entry left them.
  if (s.foraEstadoFeito) return false;

  auto& q = pair.query;
  q.setSql(kUpdateProduct);
  for (std::size_t i = 0; i < prices.size(); ++i) q.param(numbered("Bravon", i)).setDouble(prices[i]);
  // The statement has BravonAnt1 to BravonAnt4 only, so the loop stops at four, not at
  // prices.size().
  for (std::size_t i = 0; i < 4; ++i) q.param(numbered("BravonAnt", i)).setDouble(s.currentPrices[i]);
  q.param("Cat").setInt(s.eCATWhole);
  q.param("Custo_Filial").setDouble(s.eFilial);
  q.param("Custo_Saida").setDouble(custo);
  // This is the expense of the code's own table; the calculation record takes eDespesas instead,
  // so the two rows can differ.
  q.param("Despesa").setDouble(pricing::DespesaTabela(tabela, s.produto));
  q.param("Preco_Fabrica").setDouble(s.eValorFabrica);
  q.param("Desconto").setDouble(0);
  for (std::size_t i = 0; i < quant.size(); ++i) q.param(numbered("Quant", i)).setInt(quant[i]);
  q.param("Comissao").setDouble(commission);
  q.param("Dolar_Entrada").setDouble(s.eDolarEntrada);
  q.param("Dolar_Entrada_Calculado").setDouble(s.eDolarEntradaCalculado);
  q.param("Site").setString(s.eECommerce ? "S" : "N");
  q.param("Codigo").setInt(codigo);
  q.execute();
  // From here the product row stands even if the calculation record that follows fails; the caller
  // books it as written on the true result.
  pair.transaction.commit();
  return true;
}

bool GravarRegistroCalculo(const StatementPair& pair, const SaveSnapshot& s, long long codigo,
                           const PriceSet& prices, double custo) {
  // Tested before the restart, so code 0 leaves the pair's transaction alone, unlike the early
  // return in GravarProduto.
  if (codigo == 0) return false;
  db::restart(pair.query, pair.transaction);

  auto& q = pair.query;
  q.setSql(kWriteCalculation);
  // The clock is read once so that Data and Hora agree; two readings around midnight could name
  // different days.
  const platform::DateTime timeNow = platform::DateTime::now();
  q.param("Loja").setString(kStoreOfRecords);
  q.param("Data").setDate(timeNow.date);
  q.param("Hora").setDateTime(timeNow);
  q.param("Usuario").setString(s.user);
  q.param("Dt_Entrada").setDate(s.eDataEntrada);
  q.param("Nota_Fiscal").setDouble(s.eNF);
  q.param("IPI").setDouble(s.eIPI_Entrada);
  q.param("Frete").setDouble(s.eFrete);
  q.param("Pedido").setDouble(s.ePedido);
  q.param("Vlr_Frete").setDouble(s.vFrete);
  q.param("ICM_Entrada").setDouble(s.eICMS_Entrada);
  q.param("CAT").setInt(s.eCATWhole);
  q.param("ICM_Saida").setDouble(s.eICMS_Saida);
  q.param("Despesa").setDouble(s.eDespesas);
  q.param("Custo_Saida").setDouble(custo);
  // The margin is computed anew from this code's second price, the one stored in Vlr_30dd, and its
  // cost, because a table product's differ from those on the window.
  q.param("Lucro").setDouble(pricing::CalcularMargem(prices[1], custo));
  // The order must follow PriceSet: index 0 goes to Vlr_AVista, 4 and 5 to the counter columns. A
  // swap would store prices under the wrong column without any error.
  const char* const columnsOfPrice[] = {"Vlr_AVista",   "Vlr_30dd",    "Vlr_3060dd",
                                        "Vlr_306090dd", "Vlr_BALCAO1", "Vlr_BALCAO2"};
  for (std::size_t i = 0; i < prices.size(); ++i) q.param(columnsOfPrice[i]).setDouble(prices[i]);
  q.param("Lancado").setString("SIM");
  q.param("Vlr_IPI").setDouble(s.vIPI_Entrada);
  q.param("Vlr_ICME").setDouble(s.vICMS_Entrada);
  q.param("Substituicao").setDouble(s.eSubstituicao);
  q.param("Pis").setDouble(s.ePIS_Entrada);
  q.param("Cofins").setDouble(s.eCofins_Entrada);
  q.param("Valor_Fabrica").setDouble(s.eValorFabrica);
  q.param("Vlr_Filial").setDouble(s.eFilial);
  q.param("Vlr_ICMS").setDouble(s.vICMS_Saida);
  q.param("Vlr_PIS").setDouble(s.vPIS_Entrada);
  q.param("Vlr_Cofins").setDouble(s.vCofins_Entrada);
  q.param("Codigo").setInt(codigo);
  // The output PIS and Cofins columns hold the amounts, not the rates.
  q.param("Pis_Saida").setDouble(s.vPIS_Saida);
  // This column receives vSubstituicao, while Substituicao above receives eSubstituicao.
  q.param("Vlr_Financeiro").setDouble(s.vSubstituicao);
  q.param("Cofins_Saida").setDouble(ui::truncateFourDecimals(s.vCofins_Saida));
  q.param("IPI_Saida").setDouble(s.eIPI_Saida);
  q.param("Vlr_IPI_Saida").setDouble(s.vIPI_Saida);

  // Dollar quotes only for imported goods, whose load shows the group.
  struct Rate {
    const char *valor, *data;
    const DollarQuote& quote;
  };
  const Rate rates[] = {
      {"dola_negociado", "dola_dt_negociado", s.negociado},
      {"dola_calculado", "dola_dt_calculado", s.calculado},
      {"dola_pago", "dola_dt_pago", s.pago},
      {"dola_recalculado", "dola_dt_recalculado", s.recalculado},
  };
  for (const auto& c : rates) {
    // With the dollar group hidden, 0 and 1 January 1900 are still bound, so quotes from an
    // earlier record of the code are overwritten, not kept.
    q.param(c.valor).setDouble(s.eDolarVisible ? c.quote.value : 0);
    q.param(c.data).setDateTime(s.eDolarVisible ? platform::DateTime{c.quote.day}
                                                : platform::DateTime{platform::Date{1900, 1, 1}});
  }
  q.execute();
  pair.transaction.commit();
  return true;
}

void GravarTabelaPromocao(const StatementPair& pair, const SaveSnapshot& s, long long codigo,
                          const QuantitySet& quant, const PriceSet& valores, const std::string& tabela) {
  db::restart(pair.query, pair.transaction);

  auto& q = pair.query;
  q.setSql(kWriteTable);
  q.param("promocao").setString(tabela);
  q.param("loja").setString(kStoreOfRecords);
  for (std::size_t i = 0; i < 4; ++i) q.param(numbered("valor", i)).setDouble(valores[i]);
  for (std::size_t i = 0; i < quant.size(); ++i) q.param(numbered("quant", i)).setInt(quant[i]);
  q.param("codigo").setInt(codigo);
  q.param("classe").setString(s.produto.Classe);
  q.param("nome").setString(s.produto.Nome);
  q.param("filo").setString(s.produto.Filo);
  // A label that is no number throws here, before execute: this call writes no row, but its
  // transaction stays open and the rows committed earlier in the run remain.
  q.param("codref").setInt(codeOfReference(s.lblCodigo));
  q.execute();
  pair.transaction.commit();
}

}  // namespace persist
