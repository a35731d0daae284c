#include "persist/Records.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "db/Restart.h"
#include "persist/RecordStatements.h"
#include "platform/Date.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/Rounding.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

namespace {

// The store every record names, whatever database is connected.
const std::string kStoreOfRecords(stores::kStoreOfRecords);

// The whole-number part of a field: the digits before the decimal comma
// ("12,50" gives 12, "-0,75" gives 0).
long long partWhole(const ui::NumericEdit& fieldName) { return fieldName.intValue(); }

// The reference code shown in lblCodigo ("1234567 "): surrounding blanks
// removed, then a whole number or an error.
long long codeOfReference(const std::string& legend) {
  std::string_view t = legend;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  int v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw std::invalid_argument("'" + std::string(t) + "' is not a valid integer value");
  return v;
}

std::string numbered(const char* nome, std::size_t i) { return nome + std::to_string(i + 1); }

}  // namespace

std::string TableOfPrice(long long codigo) { return std::string(stores::priceTableOf(codigo)); }

bool GravarProduto(workspace::TFormPrincipal& w, long long codigo, const QuantitySet& quant,
                   const PriceSet& prices, double custo) {
  const auto& st = workspace::state();
  const std::string tabela = TableOfPrice(codigo);
  const double commission = w.CalcularComissao(codigo, w.produto.Nome, w.produto.Classe);
  db::restart(w.Qry_Geral, w.Tra_Geral);
  // The out-of-state save of a table product keeps the product rows as the
  // first save of this purchase entry left them.
  if (st.ForaEstadoFeito) return false;

  auto& q = w.Qry_Geral;
  q.setSql(kUpdateProduct);
  for (std::size_t i = 0; i < prices.size(); ++i) q.param(numbered("Bravon", i)).setDouble(prices[i]);
  const ui::NumericEdit* const current[] = {w.vlAtual1, w.vlAtual2, w.vlAtual3, w.vlAtual4};
  for (std::size_t i = 0; i < 4; ++i) q.param(numbered("BravonAnt", i)).setDouble(current[i]->value());
  q.param("Cat").setInt(partWhole(*w.eCAT));
  q.param("Custo_Filial").setDouble(w.eFilial->value());
  q.param("Custo_Saida").setDouble(custo);
  q.param("Despesa").setDouble(w.DespesaTabela(tabela));
  q.param("Preco_Fabrica").setDouble(w.eValorFabrica->value());
  q.param("Desconto").setDouble(0);
  for (std::size_t i = 0; i < quant.size(); ++i) q.param(numbered("Quant", i)).setInt(quant[i]);
  q.param("Comissao").setDouble(commission);
  q.param("Dolar_Entrada").setDouble(w.eDolarEntrada->value());
  q.param("Dolar_Entrada_Calculado").setDouble(w.eDolarEntradaCalculado->value());
  q.param("Site").setString(w.eECommerce->checked() ? "S" : "N");
  q.param("Codigo").setInt(codigo);
  q.execute();
  w.Tra_Geral.commit();
  return true;
}

bool GravarRegistroCalculo(workspace::TFormPrincipal& w, long long codigo, const PriceSet& prices,
                           double custo) {
  if (codigo == 0) return false;
  db::restart(w.Qry_Geral, w.Tra_Geral);

  auto& q = w.Qry_Geral;
  q.setSql(kWriteCalculation);
  const platform::DateTime timeNow = platform::DateTime::now();
  q.param("Loja").setString(kStoreOfRecords);
  q.param("Data").setDate(timeNow.date);
  q.param("Hora").setDateTime(timeNow);
  q.param("Usuario").setString(w.UsuarioAtual);
  q.param("Dt_Entrada").setDate(w.eDataEntrada->date());
  q.param("Nota_Fiscal").setDouble(w.eNF->value());
  q.param("IPI").setDouble(w.eIPI_Entrada->value());
  q.param("Frete").setDouble(w.eFrete->value());
  q.param("Pedido").setDouble(w.ePedido->value());
  q.param("Vlr_Frete").setDouble(w.vFrete->value());
  q.param("ICM_Entrada").setDouble(w.eICMS_Entrada->value());
  q.param("CAT").setInt(partWhole(*w.eCAT));
  q.param("ICM_Saida").setDouble(w.eICMS_Saida->value());
  q.param("Despesa").setDouble(w.eDespesas->value());
  q.param("Custo_Saida").setDouble(custo);
  q.param("Lucro").setDouble(w.CalcularMargem(prices[1], custo));
  const char* const columnsOfPrice[] = {"Vlr_AVista",   "Vlr_30dd",    "Vlr_3060dd",
                                        "Vlr_306090dd", "Vlr_BALCAO1", "Vlr_BALCAO2"};
  for (std::size_t i = 0; i < prices.size(); ++i) q.param(columnsOfPrice[i]).setDouble(prices[i]);
  q.param("Lancado").setString("SIM");
  q.param("Vlr_IPI").setDouble(w.vIPI_Entrada->value());
  q.param("Vlr_ICME").setDouble(w.vICMS_Entrada->value());
  q.param("Substituicao").setDouble(w.eSubstituicao->value());
  q.param("Pis").setDouble(w.ePIS_Entrada->value());
  q.param("Cofins").setDouble(w.eCofins_Entrada->value());
  q.param("Valor_Fabrica").setDouble(w.eValorFabrica->value());
  q.param("Vlr_Filial").setDouble(w.eFilial->value());
  q.param("Vlr_ICMS").setDouble(w.vICMS_Saida->value());
  q.param("Vlr_PIS").setDouble(w.vPIS_Entrada->value());
  q.param("Vlr_Cofins").setDouble(w.vCofins_Entrada->value());
  q.param("Codigo").setInt(codigo);
  // The output PIS and Cofins columns hold the amounts, not the rates.
  q.param("Pis_Saida").setDouble(w.vPIS_Saida->value());
  q.param("Vlr_Financeiro").setDouble(w.vSubstituicao->value());
  q.param("Cofins_Saida").setDouble(ui::truncateFourDecimals(w.vCofins_Saida->value()));
  q.param("IPI_Saida").setDouble(w.eIPI_Saida->value());
  q.param("Vlr_IPI_Saida").setDouble(w.vIPI_Saida->value());

  // Dollar quotes only for imported goods, whose load shows the group.
  struct Rate {
    const char *valor, *data;
    const ui::NumericEdit* fieldName;
    const ui::DatePicker* day;
  };
  const Rate rates[] = {
      {"dola_negociado", "dola_dt_negociado", w.eDolarNegociado, w.eDtDolarNegociado},
      {"dola_calculado", "dola_dt_calculado", w.eDolarCalculado, w.eDtDolarCalculado},
      {"dola_pago", "dola_dt_pago", w.eDolarPago, w.eDtDolarPago},
      {"dola_recalculado", "dola_dt_recalculado", w.eDolarRecalculado, w.eDtDolarRecalculado},
  };
  const bool withRates = w.eDolar->visible();
  for (const auto& c : rates) {
    q.param(c.valor).setDouble(withRates ? c.fieldName->value() : 0);
    q.param(c.data).setDateTime(withRates ? platform::DateTime{c.day->date()}
                                            : platform::DateTime{platform::Date{1900, 1, 1}});
  }
  q.execute();
  w.Tra_Geral.commit();
  return true;
}

void GravarTabelaPromocao(workspace::TFormPrincipal& w, long long codigo, const QuantitySet& quant,
                          const PriceSet& valores, const std::string& tabela) {
  const auto& produto = w.produto;
  db::restart(w.qryGeral, w.traGeral);

  auto& q = w.qryGeral;
  q.setSql(kWriteTable);
  q.param("promocao").setString(tabela);
  q.param("loja").setString(kStoreOfRecords);
  for (std::size_t i = 0; i < 4; ++i) q.param(numbered("valor", i)).setDouble(valores[i]);
  for (std::size_t i = 0; i < quant.size(); ++i) q.param(numbered("quant", i)).setInt(quant[i]);
  q.param("codigo").setInt(codigo);
  q.param("classe").setString(produto.Classe);
  q.param("nome").setString(produto.Nome);
  q.param("filo").setString(produto.Filo);
  q.param("codref").setInt(codeOfReference(w.lblCodigo->caption()));
  q.execute();
  w.traGeral.commit();
}

}  // namespace persist
