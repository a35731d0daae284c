// The product row and the calculation record a save writes, column by
// column, after a person typed the purchase data field by field and pressed
// F5: every column holds the field or value it is written from.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Date.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "ui/Rounding.h"
#include "workspace/ProcessState.h"

namespace persisttest {
namespace {

namespace demo = schema::demo;

// One entry as a person makes it: the text uses the decimal comma, so 100,00 is one hundred.
struct Typed {
  const char* field;
  const char* text;
};

struct RoadCase {
  const char* name;
  const char* store;
  int code;
  // Must follow the order in which Enter visits the fields, because the test only walks forward.
  std::vector<Typed> typed;
  bool imported;      // the dollar quotes group shows
  bool catBroken;    // the CAT the store computes has decimals
};

// A column and the field it is written from.
struct Column {
  const char* column;
  const char* field;
};

// Some values are expected in several places: the four quantities all take eQuantMaxima. Columns
// that need a conversion, such as Cat and Site, are not listed but checked one by one in the test.
constexpr Column kProductColumns[] = {
    {"Bravon1", "VlCalculado1"},     {"Bravon2", "VlCalculado2"},  {"Bravon3", "VlCalculado3"},
    {"Bravon4", "VlCalculado4"},     {"Bravon5", "VlBalcao5"},     {"Bravon6", "VlBalcao6"},
    {"BravonAnt1", "vlAtual1"},      {"BravonAnt2", "vlAtual2"},   {"BravonAnt3", "vlAtual3"},
    {"BravonAnt4", "vlAtual4"},      {"Custo_Filial", "eFilial"},  {"Custo_Saida", "eCusto"},
    {"Preco_Fabrica", "eValorFabrica"}, {"Quant1", "eQuantMaxima"}, {"Quant2", "eQuantMaxima"},
    {"Quant3", "eQuantMaxima"},      {"Quant4", "eQuantMaxima"},   {"Dolar_Entrada", "eDolarEntrada"},
    {"Dolar_Entrada_Calculado", "eDolarEntradaCalculado"},
};

// CAT, Cofins_Saida and the dollar quotes are missing here because they are not plain copies of a
// field; the test handles them separately.
constexpr Column kCalculationColumns[] = {
    {"Nota_Fiscal", "eNF"},          {"IPI", "eIPI_Entrada"},          {"Frete", "eFrete"},
    {"Pedido", "ePedido"},           {"Vlr_Frete", "vFrete"},          {"ICM_Entrada", "eICMS_Entrada"},
    {"ICM_Saida", "eICMS_Saida"},    {"Despesa", "eDespesas"},         {"Custo_Saida", "eCusto"},
    {"Lucro", "eLucro"},             {"Vlr_AVista", "VlCalculado1"},   {"Vlr_30dd", "VlCalculado2"},
    {"Vlr_3060dd", "VlCalculado3"},  {"Vlr_306090dd", "VlCalculado4"}, {"Vlr_BALCAO1", "VlBalcao5"},
    {"Vlr_BALCAO2", "VlBalcao6"},    {"Vlr_IPI", "vIPI_Entrada"},      {"Vlr_ICME", "vICMS_Entrada"},
    {"Substituicao", "eSubstituicao"}, {"Pis", "ePIS_Entrada"},        {"Cofins", "eCofins_Entrada"},
    {"Valor_Fabrica", "eValorFabrica"}, {"Vlr_Filial", "eFilial"},     {"Vlr_ICMS", "vICMS_Saida"},
    {"Vlr_PIS", "vPIS_Entrada"},     {"Vlr_Cofins", "vCofins_Entrada"}, {"Pis_Saida", "vPIS_Saida"},
    {"Vlr_Financeiro", "vSubstituicao"}, {"IPI_Saida", "eIPI_Saida"}, {"Vlr_IPI_Saida", "vIPI_Saida"},
};

// The first two names are columns of the calculation record, the last two are the controls that
// hold the quote and its date.
struct Quote {
  const char *valor, *data, *field, *date;
};
constexpr Quote kQuotes[] = {
    {"dola_negociado", "dola_dt_negociado", "eDolarNegociado", "eDtDolarNegociado"},
    {"dola_calculado", "dola_dt_calculado", "eDolarCalculado", "eDtDolarCalculado"},
    {"dola_pago", "dola_dt_pago", "eDolarPago", "eDtDolarPago"},
    {"dola_recalculado", "dola_dt_recalculado", "eDolarRecalculado", "eDtDolarRecalculado"},
};

class SavedRows : public testsupport::StoreTest, public ::testing::WithParamInterface<RoadCase> {};

// The expected values have to be collected before F5, because the save ends by clearing the
// workspace they are read from.
TEST_P(SavedRows, HoldTheWindowsValuesColumnByColumn) {
  const RoadCase& c = GetParam();
  const std::string path = stores.storePath(c.store);
  const std::string where = " where Codigo = " + std::to_string(c.code);
  // Read before the window opens, as the save overwrites the prices that are later expected in the
  // BravonAnt columns.
  const testsupport::SqlRow before = stores.queryRow(path, "select * from Produtos" + where);

  testsupport::MainWindow win(stores, testsupport::opening().at(c.store));
  win.load(c.code);
  ASSERT_EQ(win.focused(), "eData");
  for (const Typed& t : c.typed) {
    // Walking on with Enter, as a person does, until the field is reached.
    for (int i = 0; i < 12 && win.focused() != t.field; ++i) win.press(ui::Key::Enter);
    // The walk stops at the field or after 12 presses of Enter; this tells the two apart, so that
    // nothing is typed into the wrong field.
    ASSERT_EQ(win.focused(), t.field);
    // Enter is pressed only on the way to the next field, so the last one typed, VlCalculado2,
    // still has the focus when F5 comes.
    win.typeOver(t.text);
  }
  auto& w = win.w();
  // The expectations for the dollar quotes below hold only if the group's visibility is what the
  // case says.
  ASSERT_EQ(w.eDolar->visible(), c.imported);

  // What the window shows as F5 is pressed.
  std::map<std::string, double> shown;
  // Keyed by field, so a field that feeds both tables, such as eCusto or eFilial, is kept once and
  // compared with each of its columns.
  for (const Column& col : kProductColumns) shown[col.field] = win.value(col.field);
  for (const Column& col : kCalculationColumns) shown[col.field] = win.value(col.field);
  for (const Quote& q : kQuotes) shown[q.field] = win.value(q.field);
  const double cat = w.eCAT->value();
  const double cofinsOutput = w.vCofins_Saida->value();
  const bool site = w.eECommerce->checked();
  const platform::Date input = w.eDataEntrada->date();
  std::map<std::string, platform::Date> quoteDates;
  for (const Quote& q : kQuotes) quoteDates[q.date] = w.get<ui::DatePicker>(q.date).date();
  const auto& produto = win.w().produto;
  // Worked out by the window's own method while the product is still loaded; produto is a
  // reference into the window, not a copy that would outlast a change there.
  const double commission = w.CalcularComissao(c.code, produto.Nome, produto.Classe);
  const double despesa = w.DespesaTabela("NORMAL");
  // Without decimals in the CAT the truncation checks below would pass for a plain copy too, so
  // the case insists on them.
  if (c.catBroken) {
    ASSERT_NE(cat, std::trunc(cat)) << w.eCAT->text();
  }

  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());

  const testsupport::SqlRow p = stores.queryRow(path, "select * from Produtos" + where);
  for (const Column& col : kProductColumns) EXPECT_EQ(p.asDouble(col.column), shown[col.field]) << col.column;
  // The second check of these columns, now against the database: the price that stood in Bravon2
  // moves to BravonAnt2 as the typed one takes its place.
  for (int i = 1; i <= 4; ++i) {
    const std::string ant = "BravonAnt" + std::to_string(i);
    EXPECT_EQ(p.asDouble(ant), before.asDouble("Bravon" + std::to_string(i))) << ant;
  }
  // The decimals are cut, not rounded: a CAT of 98.7 would be stored as 98.
  EXPECT_EQ(p.asInt("Cat"), static_cast<long long>(std::trunc(cat)));
  EXPECT_EQ(p.asDouble("Despesa"), despesa);
  EXPECT_EQ(p.asDouble("Desconto"), 0.0);
  EXPECT_EQ(p.asDouble("Comissao"), commission);
  EXPECT_EQ(p.asString("Site"), site ? "S" : "N");
  EXPECT_EQ(p.asString("Obs"), before.asString("Obs"));

  const testsupport::SqlRow r = stores.queryRow(path, "select * from Calculo" + where);
  for (const Column& col : kCalculationColumns) EXPECT_EQ(r.asDouble(col.column), shown[col.field]) << col.column;
  EXPECT_EQ(r.asString("Loja"), "PELUNDA");
  EXPECT_EQ(r.asDate("Data"), platform::Date::today());
  EXPECT_FALSE(r.isNull("Hora"));
  EXPECT_EQ(r.asString("Usuario"), "DEMO");
  EXPECT_EQ(r.asDate("Dt_Entrada"), input);
  EXPECT_EQ(r.asInt("CAT"), static_cast<long long>(std::trunc(cat)));
  EXPECT_EQ(r.asString("Lancado"), "SIM");
  EXPECT_EQ(r.asDouble("Cofins_Saida"), ui::truncateFourDecimals(cofinsOutput));
  for (const Quote& q : kQuotes) {
    // For goods that are not imported, zero and 1 January 1900 are expected whatever the hidden
    // fields held before F5.
    EXPECT_EQ(r.asDouble(q.valor), c.imported ? shown[q.field] : 0.0) << q.valor;
    const platform::Date day = c.imported ? quoteDates[q.date] : platform::Date{1900, 1, 1};
    EXPECT_EQ(r.asDateTime(q.data), platform::DateTime{day}) << q.data;
  }

  // The run ends in the code field with the workspace cleared.
  EXPECT_EQ(win.focused(), "eCodigo");
  for (const char* field : {"eNF", "ePedido", "eIPI_Entrada"}) EXPECT_EQ(win.value(field), 0.0) << field;
  // This flag lives in the shared process state and not in the window; left set, it would still
  // report unsaved changes after the save.
  EXPECT_FALSE(workspace::state().DadosAlterados);
  EXPECT_FALSE(w.Panel1->visible());
  EXPECT_EQ(win.dialogs().beeps(), 1);
}

// Each case has its own store and covers one branch of the test: a plain save, a CAT with
// decimals, and the dollar quotes.
INSTANTIATE_TEST_SUITE_P(
    Stores, SavedRows,
    ::testing::Values(
        // The road of one calculation: invoice, order, IPI, walk on, the
        // 30-day price.
        RoadCase{"EstrovalRoad",
                 "ESTROVAL",
                 demo::kWalkThrough,
                 {{"eNF", "100,00"}, {"ePedido", "100,00"}, {"eIPI_Entrada", "10"}, {"VlCalculado2", "180,00"}},
                 false,
                 false},
        // Order and invoice differ: ARVEL's CAT has decimals, the columns
        // keep its whole part.
        RoadCase{"ArvelCatWithDecimals",
                 "ARVEL",
                 demo::kWalkThrough,
                 {{"eNF", "100,00"}, {"ePedido", "90,00"}, {"VlCalculado2", "180,00"}},
                 false,
                 true},
        // Imported goods: the dollar quotes and their dates are written.
        RoadCase{"ImportedWithDollarQuotes",
                 "DUNAVERA",
                 demo::kImported,
                 {{"eNF", "250,00"}, {"ePedido", "250,00"}, {"VlCalculado2", "480,00"}},
                 true,
                 false}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace persisttest
