// The three writers of a save, without a window: given a snapshot and a
// transaction and query pair on a store database, each writes its row from
// the snapshot column by column, and the product row takes the expense and
// commission of the code's price table for the product's kinds.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "persist/Records.h"
#include "platform/Date.h"
#include "schema/DemoCatalogue.h"
#include "support/StoreFixture.h"
#include "ui/Rounding.h"

namespace persisttest {
namespace {

namespace demo = schema::demo;
using persist::PriceSet;
using persist::QuantitySet;
using persist::SaveSnapshot;

// The walk-through product's table products.
constexpr long long kCod50 = 5234567, kCod70 = 7234567;

// Every value different from every other, and none a round figure, so that
// a column written from the wrong member shows.
SaveSnapshot sampleSnapshot() {
  // Pairs that could be mixed up lie one hundredth apart, such as eIPI_Entrada 10.33 and
  // vIPI_Entrada 10.34, so the exact comparisons tell them apart. A new member needs a value of
  // its own here. The flags left out, foraEstadoFeito, eDolarVisible and the product's kinds, are
  // set by the tests that depend on them, each on its own copy.
  SaveSnapshot s;
  s.store = "ESTROVAL";
  s.user = "COMPRADOR";
  s.produto.Nome = "ACESSORIO DE TESTE";
  s.produto.Classe = "ACESSORIOS";
  s.produto.Filo = "O";
  // The blanks are deliberate: the promotion row's codref must come out as the number 1234567.
  s.lblCodigo = " 1234567 ";
  s.prices = {171.11, 180.12, 184.63, 189.14, 189.15, 208.06};
  s.eCusto = 141.17;
  s.currentPrices = {161.21, 170.22, 174.73, 179.24};
  s.eDataEntrada = platform::Date{2026, 11, 3};
  s.eNF = 100.31;
  s.ePedido = 99.32;
  s.eIPI_Entrada = 10.33;
  s.vIPI_Entrada = 10.34;
  s.eFrete = 2.35;
  s.vFrete = 2.36;
  s.eICMS_Entrada = 12.37;
  s.vICMS_Entrada = 12.38;
  s.eSubstituicao = 3.39;
  s.vSubstituicao = 3.41;
  s.ePIS_Entrada = 1.42;
  s.vPIS_Entrada = 1.43;
  s.eCofins_Entrada = 7.44;
  s.vCofins_Entrada = 7.45;
  s.eValorFabrica = 118.46;
  s.eFilial = 121.47;
  s.eCATWhole = 98;
  s.eICMS_Saida = 18.48;
  s.vICMS_Saida = 33.49;
  s.eIPI_Saida = 5.51;
  s.vIPI_Saida = 9.52;
  s.vPIS_Saida = 2.53;
  // The one amount with more than two decimals: its fifth must be lost on the way to Cofins_Saida,
  // which keeps 13.1234.
  s.vCofins_Saida = 13.12344;
  s.eDespesas = 17.54;
  s.eDolarEntrada = 5.55;
  s.eDolarEntradaCalculado = 5.56;
  s.negociado = {5.61, platform::Date{2026, 10, 1}};
  s.calculado = {5.62, platform::Date{2026, 10, 2}};
  s.pago = {5.63, platform::Date{2026, 10, 3}};
  s.recalculado = {5.64, platform::Date{2026, 10, 4}};
  s.eECommerce = true;
  return s;
}

// The writers run on this fixture's own connection, while the checks read through stores, which is
// given only the path. A check therefore sees what a writer has committed, not what is still
// pending in the transaction here.
class RecordWriters : public testsupport::StoreTest {
 protected:
  // The members below are already built on the database object when this runs; it has to be
  // connected before a test hands the pair to a writer.
  void SetUp() override {
    path = stores.storePath("ESTROVAL");
    database.setDatabaseName(path);
    database.params() = testsupport::StoreFixture::params();
    database.connect();
  }

  testsupport::SqlRow product(long long codigo) {
    return stores.queryRow(path, "select * from Produtos where Codigo = :c", {{"c", codigo}});
  }
  // The table name is joined into the text because a statement parameter can stand only for a
  // value; the code is bound as one.
  long long count(const std::string& table, long long codigo) {
    return stores.queryInt(path, "select count(*) from " + table + " where Codigo = :c", {{"c", codigo}});
  }

  std::string path;
  // The order of these declarations matters: the transaction is built on the database, the query
  // on the transaction and the pair on both, and they are destroyed in the reverse order.
  db::Database database;
  db::Transaction transaction{database};
  db::Query query{transaction};
  persist::StatementPair pair{query, transaction};
};

TEST_F(RecordWriters, TheProductRowHoldsTheSnapshotColumnByColumn) {
  const SaveSnapshot s = sampleSnapshot();
  const testsupport::SqlRow before = product(demo::kWalkThrough);
  const QuantitySet quant{2, 3, 4, 5};
  // The cost is passed as 150.25 although the snapshot's eCusto is 141.17, so the check of
  // Custo_Saida proves that the argument is written and not the member.
  ASSERT_TRUE(persist::GravarProduto(pair, s, demo::kWalkThrough, quant, s.prices, 150.25));

  const testsupport::SqlRow p = product(demo::kWalkThrough);
  // The columns count from 1 and the arrays from 0: Bravon6 is prices[5], 208.06. The comparison
  // is exact, so the column must give back the very double that was written.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.asDouble("Bravon" + std::to_string(i + 1)), s.prices[i]) << i;
  // The previous prices come from the snapshot's currentPrices, not from the row's old Bravon
  // columns: BravonAnt1 becomes 161.21 whatever the row held before.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.asDouble("BravonAnt" + std::to_string(i + 1)), s.currentPrices[i]) << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.asInt("Quant" + std::to_string(i + 1)), quant[i]) << i;
  EXPECT_EQ(p.asInt("Cat"), 98);
  EXPECT_EQ(p.asDouble("Custo_Filial"), s.eFilial);
  EXPECT_EQ(p.asDouble("Custo_Saida"), 150.25);
  EXPECT_EQ(p.asDouble("Preco_Fabrica"), s.eValorFabrica);
  EXPECT_EQ(p.asDouble("Desconto"), 0.0);
  EXPECT_EQ(p.asDouble("Dolar_Entrada"), s.eDolarEntrada);
  EXPECT_EQ(p.asDouble("Dolar_Entrada_Calculado"), s.eDolarEntradaCalculado);
  EXPECT_EQ(p.asString("Site"), "S");
  EXPECT_EQ(p.asString("Obs"), before.asString("Obs"));
  // The snapshot's name, ACESSORIO DE TESTE, must not reach the product row; this writer leaves
  // Nome and Obs alone.
  EXPECT_EQ(p.asString("Nome"), before.asString("Nome"));
}

// The expense and commission of the code's price table, for the product's
// name and kinds as the snapshot holds them.
struct TableRateCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  long long code;
  const char* nome;
  bool pneu, camara;
  // The rates expected in the row after the save.
  double despesa, comissao;
};

class TableRates : public RecordWriters, public ::testing::WithParamInterface<TableRateCase> {};

// The call passes no rates, so the writer has to find them itself from the code, the name and the
// two kind flags.
TEST_P(TableRates, TheProductRowTakesTheExpenseAndCommissionOfItsTable) {
  const TableRateCase& c = GetParam();
  SaveSnapshot s = sampleSnapshot();
  s.produto.Nome = c.nome;
  s.produto.ProdutoPneu = c.pneu;
  s.produto.ProdutoCamara = c.camara;
  ASSERT_TRUE(persist::GravarProduto(pair, s, c.code, {1, 1, 1, 1}, s.prices, s.eCusto));
  const testsupport::SqlRow p = product(c.code);
  EXPECT_EQ(p.asDouble("Despesa"), c.despesa);
  EXPECT_EQ(p.asDouble("Comissao"), c.comissao);
}

// Neighbouring cases show which input decides. With the same code, going from accessory to tyre
// changes 17 and 5 into 15 and 3; with the same tyre, going from the walk-through code to kCod50
// changes them into 10 and 0.5.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableRates,
    ::testing::Values(TableRateCase{"OrdinaryAccessory", demo::kWalkThrough, "ACESSORIO", false, false, 17, 5},
                      TableRateCase{"OrdinaryTyre", demo::kWalkThrough, "PNEU 90/90", true, false, 15, 3},
                      TableRateCase{"Table50000Tyre", kCod50, "PNEU 90/90", true, false, 10, 0.5},
                      TableRateCase{"Table70000InnerTube", kCod70, "CAMARA 18", false, true, 13, 2}),
    [](const ::testing::TestParamInfo<TableRateCase>& info) { return std::string(info.param.name); });

// With foraEstadoFeito set the writer answers false and writes nothing. Bravon2 stands for the
// whole row here: a write would have put 180.12 into it.
TEST_F(RecordWriters, TheOutOfStateSaveLeavesTheProductRowAsItWas) {
  SaveSnapshot s = sampleSnapshot();
  s.foraEstadoFeito = true;
  const testsupport::SqlRow before = product(demo::kWalkThrough);
  EXPECT_FALSE(persist::GravarProduto(pair, s, demo::kWalkThrough, {1, 1, 1, 1}, s.prices, s.eCusto));
  EXPECT_EQ(product(demo::kWalkThrough).asDouble("Bravon2"), before.asDouble("Bravon2"));
}

// True here means that nothing failed, not that a row was changed. The second count makes sure the
// writer does not insert a row for an unknown code.
TEST_F(RecordWriters, ACodeWithoutAProductRowChangesNothingAndIsNoError) {
  const SaveSnapshot s = sampleSnapshot();
  constexpr long long kNoRow = 1999999;
  ASSERT_EQ(count("Produtos", kNoRow), 0);
  EXPECT_TRUE(persist::GravarProduto(pair, s, kNoRow, {1, 1, 1, 1}, s.prices, s.eCusto));
  EXPECT_EQ(count("Produtos", kNoRow), 0);
}

// The calculation record, with and without the dollar quotes group.
struct RecordCase {
  const char* name;
  bool quotesShown;
};

// Runs the same checks twice, with eDolarVisible as the only difference in the snapshot.
class CalculationRecord : public RecordWriters, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(CalculationRecord, HoldsTheSnapshotColumnByColumn) {
  SaveSnapshot s = sampleSnapshot();
  s.eDolarVisible = GetParam().quotesShown;
  // Prices and cost are passed apart from the snapshot's own, so a writer that used s.prices or
  // s.eCusto would fail. Their round figures make the margin easy to work out by hand.
  const PriceSet prices{95, 100, 102.5, 105, 105, 110.25};
  ASSERT_TRUE(persist::GravarRegistroCalculo(pair, s, demo::kWalkThrough, prices, 80));

  const testsupport::SqlRow r =
      stores.queryRow(path, "select * from Calculo where Codigo = :c", {{"c", demo::kWalkThrough}});
  EXPECT_EQ(r.asString("Loja"), "PELUNDA");
  // The day and time are those of the write, not members of the snapshot; the time cannot be
  // foretold, so it is only checked for being there.
  EXPECT_EQ(r.asDate("Data"), platform::Date::today());
  EXPECT_FALSE(r.isNull("Hora"));
  EXPECT_EQ(r.asString("Usuario"), "COMPRADOR");
  EXPECT_EQ(r.asDate("Dt_Entrada"), s.eDataEntrada);
  EXPECT_EQ(r.asString("Lancado"), "SIM");
  EXPECT_EQ(r.asInt("CAT"), 98);
  EXPECT_EQ(r.asDouble("Custo_Saida"), 80.0);
  // The margin of the 30-day price over the cost: 100 - 80 * 100 / 100.
  EXPECT_EQ(r.asDouble("Lucro"), 20.0);
  // Listed in the order of PriceSet, since the loop pairs them by index: Vlr_30dd is prices[1],
  // 100, the price the margin is worked out from.
  const char* const priceColumns[] = {"Vlr_AVista",   "Vlr_30dd",    "Vlr_3060dd",
                                      "Vlr_306090dd", "Vlr_BALCAO1", "Vlr_BALCAO2"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.asDouble(priceColumns[i]), prices[i]) << priceColumns[i];
  // Column and member names do not always match: Vlr_Financeiro takes vSubstituicao, and Pis_Saida
  // takes vPIS_Saida while ICM_Saida takes eICMS_Saida. Go by this table when changing the writer.
  const struct {
    const char* column;
    double value;
  } amounts[] = {
      {"Nota_Fiscal", s.eNF},        {"IPI", s.eIPI_Entrada},           {"Frete", s.eFrete},
      {"Pedido", s.ePedido},         {"Vlr_Frete", s.vFrete},           {"ICM_Entrada", s.eICMS_Entrada},
      {"ICM_Saida", s.eICMS_Saida},  {"Despesa", s.eDespesas},          {"Vlr_IPI", s.vIPI_Entrada},
      {"Vlr_ICME", s.vICMS_Entrada}, {"Substituicao", s.eSubstituicao}, {"Pis", s.ePIS_Entrada},
      {"Cofins", s.eCofins_Entrada}, {"Valor_Fabrica", s.eValorFabrica}, {"Vlr_Filial", s.eFilial},
      {"Vlr_ICMS", s.vICMS_Saida},   {"Vlr_PIS", s.vPIS_Entrada},       {"Vlr_Cofins", s.vCofins_Entrada},
      {"Pis_Saida", s.vPIS_Saida},   {"Vlr_Financeiro", s.vSubstituicao}, {"IPI_Saida", s.eIPI_Saida},
      {"Vlr_IPI_Saida", s.vIPI_Saida},
  };
  for (const auto& a : amounts) EXPECT_EQ(r.asDouble(a.column), a.value) << a.column;
  // The output Cofins amount at four decimals.
  EXPECT_EQ(r.asDouble("Cofins_Saida"), ui::truncateFourDecimals(s.vCofins_Saida));
  // Pins the result without relying on the helper used above: 13.12344 becomes 13.1234. The
  // tolerance allows for the binary form of the decimal.
  EXPECT_NEAR(r.asDouble("Cofins_Saida"), 13.1234, 1e-12);

  const struct {
    const char *value, *day;
    persist::DollarQuote quote;
  } quotes[] = {{"dola_negociado", "dola_dt_negociado", s.negociado},
                {"dola_calculado", "dola_dt_calculado", s.calculado},
                {"dola_pago", "dola_dt_pago", s.pago},
                {"dola_recalculado", "dola_dt_recalculado", s.recalculado}};
  // The flag decides, not the quotes themselves: with the group hidden, dola_negociado is 0 and
  // its day 1 January 1900, although the snapshot still holds 5.61 and 1 October 2026.
  for (const auto& q : quotes) {
    EXPECT_EQ(r.asDouble(q.value), s.eDolarVisible ? q.quote.value : 0.0) << q.value;
    const platform::Date day = s.eDolarVisible ? q.quote.day : platform::Date{1900, 1, 1};
    EXPECT_EQ(r.asDateTime(q.day), platform::DateTime{day}) << q.day;
  }
}

INSTANTIATE_TEST_SUITE_P(Quotes, CalculationRecord,
                         ::testing::Values(RecordCase{"ImportedGoods", true}, RecordCase{"LocalGoods", false}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                           return std::string(info.param.name);
                         });

// Zero is refused with false before any row exists for it, unlike an unknown product code, which
// GravarProduto accepts.
TEST_F(RecordWriters, CodeZeroHasNoCalculationRecord) {
  const SaveSnapshot s = sampleSnapshot();
  EXPECT_FALSE(persist::GravarRegistroCalculo(pair, s, 0, s.prices, s.eCusto));
  EXPECT_EQ(count("Calculo", 0), 0);
}

// Two codes meet in this row: it is filed under the table product kCod50, while codref points back
// to the loaded product in lblCodigo. Of the six prices passed, only the first four have a column.
TEST_F(RecordWriters, ThePromotionRowHoldsTheFirstFourPricesAndTheLoadedProduct) {
  const SaveSnapshot s = sampleSnapshot();
  persist::GravarTabelaPromocao(pair, s, kCod50, {6, 12, 24, 24}, s.prices, "50000");
  const testsupport::SqlRow t = stores.queryRow(path, "select * from Tabela where Codigo = :c", {{"c", kCod50}});
  EXPECT_EQ(t.asString("promocao"), "50000");
  EXPECT_EQ(t.asString("loja"), "PELUNDA");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.asDouble("valor" + std::to_string(i + 1)), s.prices[i]) << i;
  const QuantitySet quant{6, 12, 24, 24};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.asInt("quant" + std::to_string(i + 1)), quant[i]) << i;
  EXPECT_EQ(t.asString("classe"), s.produto.Classe);
  EXPECT_EQ(t.asString("nome"), s.produto.Nome);
  EXPECT_EQ(t.asString("filo"), s.produto.Filo);
  // lblCodigo's blanks are dropped.
  EXPECT_EQ(t.asInt("codref"), demo::kWalkThrough);
}

// The whole text has to be a number. A plain std::stoll would stop at the letter and return 12, so
// the writer must also reject what is left over.
TEST_F(RecordWriters, AReferenceCodeThatIsNoNumberWritesNoPromotionRow) {
  SaveSnapshot s = sampleSnapshot();
  s.lblCodigo = "12a";
  // The table may already hold rows for this code, so the count is compared with its earlier value
  // and not with zero.
  const long long before = count("Tabela", kCod70);
  EXPECT_THROW(persist::GravarTabelaPromocao(pair, s, kCod70, {1, 1, 1, 1}, s.prices, "70000"),
               std::invalid_argument);
  // The exception leaves the transaction for the caller to end; the test does so before it counts
  // through stores.
  transaction.rollback();
  EXPECT_EQ(count("Tabela", kCod70), before);
}

}  // namespace
}  // namespace persisttest
