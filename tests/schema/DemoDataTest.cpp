// The demo data: what the documented walk-through and the product kinds
// need is in every store, and the statements of the product load and the
// footer find it.
#include "schema/DemoData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "db/Database.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoStores.h"
#include "schema/Schema.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

namespace {

using schema::kStoreCount;
namespace demo = schema::demo;

// Gives the suite its name and the inherited `stores`, and serves as the base of the parameterised
// kinds below, so both groups work on the same fixture.
class DemoData : public testsupport::StoreTest {};

// The SQL spells the code out while the expectation uses the constant, so changing
// demo::kWalkThrough without the seeded data, or the reverse, fails here. The walk-through product
// must refer to itself, because the product load reads name, maker and stock through the
// reference.
TEST_F(DemoData, WalkThroughProductIsInEveryStoreAsItsOwnReference) {
  for (int i = 0; i < kStoreCount; ++i) {
    auto rows = stores.query(stores.storePath(i),
                             "select Codigo_Referencia, Nome from Produtos where Codigo = 1234567");
    ASSERT_EQ(rows.size(), 1u) << schema::kStores[i].code;
    EXPECT_EQ(rows[0].asInt("Codigo_Referencia"), demo::kWalkThrough);
  }
}

// The product query of the product load, as the window issues it.
const char* const kProductQuery =
    "select first 1 pNR.Origem_Produto as Origem, p.Bravon2, p.Codigo_Referencia, pNR.Nome, "
    "pNR.Fabricante, pNR.Estoque_Atual as Estoque, pNR.Calc_Auto, pNR.classe_id, "
    "c.dola_negociado, n.flag2, p50.codigo as cod50, p60.codigo as cod60, p70.codigo as cod70, "
    "p80.codigo as cod80, p90.codigo as cod90 "
    "from Produtos p "
    "join Produtos pNR on pNR.codigo = p.codigo_referencia "
    "left join Calculo c on c.codigo = p.codigo "
    "left join N_Promocao n on n.produto = p.codigo_referencia "
    "left join Produtos p50 on p50.codigo_referencia = pNR.codigo and p50.codigo between 5000000 and 5999999 "
    "left join Produtos p60 on p60.codigo_referencia = pNR.codigo and p60.codigo between 6000000 and 6999999 "
    "left join Produtos p70 on p70.codigo_referencia = pNR.codigo and p70.codigo between 7000000 and 7999999 "
    "left join Produtos p80 on p80.codigo_referencia = pNR.codigo and p80.codigo between 8000000 and 8999999 "
    "left join Produtos p90 on p90.codigo_referencia = pNR.codigo and p90.codigo between 9000000 and 9999999 "
    "where p.Codigo = :Codigo";

// The query is entered once by the ordinary product and once by its table product of the 7 million
// family. Both must end at the same row: p is the code asked for, pNR its reference, and the p50
// to p90 joins start from pNR. From 1234567 the family codes keep the last six digits, for example
// 5234567 and 9234567.
TEST_F(DemoData, ProductQueryFindsTheWalkThroughProductAndItsTableProducts) {
  for (int code : {demo::kWalkThrough, schema::tableProductCode(7000000, demo::kWalkThrough)}) {
    auto row = stores.queryRow(stores.storePath("ESTROVAL"), kProductQuery, {{"Codigo", code}});
    EXPECT_EQ(row.asInt("Codigo_Referencia"), demo::kWalkThrough);
    EXPECT_EQ(row.asInt("cod50"), 5234567);
    EXPECT_EQ(row.asInt("cod60"), 6234567);
    EXPECT_EQ(row.asInt("cod70"), 7234567);
    EXPECT_EQ(row.asInt("cod80"), 8234567);
    EXPECT_EQ(row.asInt("cod90"), 9234567);
    EXPECT_EQ(row.asString("Calc_Auto"), "SIM");
  }
}

// The filter is on p.Codigo and p is the leading table, so the left joins cannot produce a row of
// nulls for a missing product: the result is empty, not one blank row.
TEST_F(DemoData, ProductQueryFindsNoProductForAnUnknownCode) {
  EXPECT_TRUE(stores.query(stores.storePath("ESTROVAL"), kProductQuery,
                           {{"Codigo", demo::kMissing}}).empty());
}

// The inner join with Calculo drops a product that has prices but no calculation record. One row
// therefore proves the walk-through has a record at the main store, and the product without
// Calc_Auto must yield none there. At ESTROVAL the Calculo table is asked directly, without the
// join.
TEST_F(DemoData, WalkThroughWasCalculatedAtTheMainStoreOnly) {
  const char* mainStorePrices =
      "select p.Bravon1, p.Bravon2, c.Lucro from Produtos p join Calculo c on c.Codigo = p.Codigo "
      "where p.Codigo = :c";
  EXPECT_EQ(stores.query(stores.mainStorePath(), mainStorePrices, {{"c", demo::kWalkThrough}}).size(), 1u);
  EXPECT_TRUE(stores.query(stores.storePath("ESTROVAL"), "select * from Calculo where Codigo = 1234567").empty());
  EXPECT_TRUE(stores.query(stores.mainStorePath(), mainStorePrices, {{"c", demo::kWithoutCalcAuto}}).empty());
}

// The log is sorted newest first and cut to one line, which must agree with the calculation record
// on the user and the day. Only the date part of data_hora is compared, as Calculo.Data is read as
// a date without a time.
TEST_F(DemoData, NewestLogLineTellsWhoCalculatedLast) {
  auto calc = stores.queryRow(stores.mainStorePath(), "select Usuario, Data from Calculo where Codigo = 1234567");
  auto log = stores.queryRow(stores.mainStorePath(),
                             "select first 1 usuario, data_hora from log_calculo where codigo = :c "
                             "order by data_hora desc",
                             {{"c", demo::kWalkThrough}});
  EXPECT_EQ(log.asString("usuario"), calc.asString("Usuario"));
  EXPECT_EQ(log.asDateTime("data_hora").date, calc.asDate("Data"));
}

// One row of the table below. The name becomes the suffix of the test's name, so it must be unique
// and hold only letters, digits and underscores; the condition is pasted into SQL after an "and",
// so it has to be a complete boolean expression.
struct KindCase {
  const char* name;
  int code;
  const char* condition;  // holds for the product's row
};

// In Firebird "starting with" respects case and "containing" ignores it, so the first form needs
// the capitals exactly as stored. The missing Calc_Auto is tested with "is null" because a
// comparison with null is never true. Each condition is checked only on the row of its own code,
// so kinds may overlap: an electric bicycle is also named BICICLETA.
const KindCase kKinds[] = {
    {"Pneu", demo::kTyre, "nome starting with 'PNEU' and filo = 'M'"},
    {"PneuBike", demo::kTyreBike, "nome starting with 'PNEU' and filo = 'O'"},
    {"PneuImportado", demo::kTyreImported, "nome starting with 'PNEU' and origem_produto = 1"},
    {"Camara", demo::kCamara, "nome starting with 'CAMARA' and filo = 'M'"},
    {"Oleo", demo::kOil, "nome containing 'OLEO'"},
    {"Graxa", demo::kGrease, "nome containing 'GRAXA' and calc_auto = 'NAO'"},
    {"Tinta", demo::kPaint, "nome containing 'TINTA' and filo = 'M'"},
    {"Bicicleta", demo::kBicycle, "nome containing 'BICICLETA' and classe containing 'BICICLETA'"},
    {"BikeEletrica", demo::kBikeEletrica, "nome containing 'BICICLETA' and nome containing 'ELETRICA'"},
    {"KitMontagem", demo::kKitAssembly, "nome containing 'KIT MONT' and classe containing 'KIT'"},
    {"BikeUsada", demo::kUsedBike, "classe_id = 1016"},
    {"Importado", demo::kImported, "origem_produto = 1 and dolar_entrada > 0"},
    {"CarroMao", demo::kWheelbarrow, "nome containing 'CARRO MAO' and filo = 'M'"},
    {"ForaEstado", demo::kOutsideState, "cst_icms = '60' and cst_pis = '04' and lorandiva1 > 0"},
    {"SemCalcAuto", demo::kWithoutCalcAuto, "calc_auto is null"},
    {"SemEstoque", demo::kWithoutStock, "estoque_atual = 0"},
    {"WalkThrough", demo::kWalkThrough, "filo = 'M' and cst_icms = '00' and cst_pis = '04'"},
};

// The fixture base already brings the gtest test class, so only the parameter interface is added
// here; deriving from TestWithParam as well would bring that class in twice.
class DemoKinds : public DemoData, public ::testing::WithParamInterface<KindCase> {};

// The catalogue is the same in every store (checked below); the kinds are
// checked where the walk-through runs.
TEST_P(DemoKinds, TheStoresHoldTheProductOfThatKind) {
  // The count is 1 only when the code exists, the product is its own reference and the condition
  // is true. A condition that comes out as null counts as 0, just like a false one.
  std::string sql =
      std::string("select count(*) from Produtos where Codigo = :c and Codigo_Referencia = Codigo and ") +
      GetParam().condition;
  for (const char* store : {"BRAVON", "ESTROVAL"})
    EXPECT_EQ(stores.queryInt(stores.storePath(store), sql, {{"c", GetParam().code}}), 1) << store;
}

// Names the cases after the kind instead of a running number, so a failure reads as Pneu or Oleo
// and a filter can pick one kind.
INSTANTIATE_TEST_SUITE_P(Catalogue, DemoKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks what the product query relies on: its left joins look up one table product per family,
// and with two of the same family "first 1" would pick either of them.
TEST_F(DemoData, TableProductsReferToAnOrdinaryProductOncePerFamily) {
  for (int i = 0; i < kStoreCount; ++i) {
    std::string db = stores.storePath(i);
    // Counts the table products whose reference is missing or is itself outside 1000000 to
    // 4999999, so a table product may not refer to another table product.
    EXPECT_EQ(stores.queryInt(db,
                              "select count(*) from Produtos t where t.Codigo >= 5000000 and not exists "
                              "(select 1 from Produtos o where o.Codigo = t.Codigo_Referencia "
                              "and o.Codigo between 1000000 and 4999999)"),
              0);
    // Integer division gives the family: 7234567 / 1000000 is 7. A reference that appears twice
    // with the same family forms a group of two and is counted.
    EXPECT_EQ(stores.queryInt(db,
                              "select count(*) from (select Codigo_Referencia, Codigo / 1000000 as f "
                              "from Produtos where Codigo >= 5000000 "
                              "group by 1, 2 having count(*) > 1)"),
              0);
    // The two zero counts above would also hold for a store without table products, so this one
    // makes sure there is something to check.
    EXPECT_GT(stores.queryInt(db, "select count(*) from Produtos where Codigo >= 5000000"), 20);
  }
}

// Each store is reduced to one string of row count, sum of codes, total length of names and sum of
// references. A product added or dropped in one store changes its string. Prices are left out on
// purpose, as the next test wants them to differ.
TEST_F(DemoData, EveryStoreHoldsTheSameCatalogue) {
  const char* summary =
      "select count(*) || '/' || sum(Codigo) || '/' || sum(char_length(Nome)) || '/' || "
      "sum(Codigo_Referencia) from Produtos";
  std::string main = stores.queryString(stores.mainStorePath(), summary);
  for (int i = 1; i < kStoreCount; ++i)
    EXPECT_EQ(stores.queryString(stores.storePath(i), summary), main) << schema::kStores[i].code;
}

// The set keeps equal prices once, so its size is the number of different prices. At least six are
// required; some stores may share a price.
TEST_F(DemoData, PricesDifferBetweenStores) {
  std::set<double> prices;
  for (int i = 0; i < kStoreCount; ++i)
    prices.insert(stores.queryDouble(stores.storePath(i), "select Bravon2 from Produtos where Codigo = 1234567"));
  EXPECT_GT(prices.size(), 5u);
}

// The first count needs at least two rows marked 90000 or NULO. The other two are exact: three
// rows for the listed table products together, and a single INDICAR row that stands on its own
// reference product.
TEST_F(DemoData, PromotionRowsIncludeWhatASaveRunPurges) {
  std::string db = stores.storePath("ESTROVAL");
  EXPECT_GT(stores.queryInt(db, "select count(*) from Tabela where promocao in ('90000', 'NULO')"), 1);
  EXPECT_EQ(stores.queryInt(db, "select count(*) from Tabela where Codigo in (5234567, 8234567, 9234567)"), 3);
  EXPECT_EQ(stores.queryInt(db, "select count(*) from Tabela where promocao = 'INDICAR' and codigo = codref"), 1);
}

// Sales are selected by codigo_referencia, so those made under a table product's code count for
// the walk-through product too. Subtracting two dates in Firebird gives whole days, and the filter
// keeps a sale that is exactly 366 days old.
TEST_F(DemoData, FooterFindsAYearOfSalesAndTheLastArrival) {
  std::string db = stores.storePath("ESTROVAL");
  auto sales = stores.query(db,
                            "select m.data, p.codigo, current_date - m.data as idade, m.tipo_pedido as tipo, "
                            "p.tipo_pagamento as pag, sum(p.quantidade) as quant, "
                            "sum(p.quantidade * p.valor_unitario) as vendas, "
                            "sum(p.quantidade * (p.valor_unitario - p.custo)) as lucro "
                            "from pedidos_mestre m join pedidos_produtos p on p.cod_pedido = m.pedido "
                            "where m.data >= current_date - 366 and p.codigo_referencia = :Codigo "
                            "group by m.data, p.codigo, current_date - m.data, m.tipo_pedido, p.tipo_pagamento",
                            {{"Codigo", demo::kWalkThrough}});
  // These count result rows, not orders: sales of the same day, code, order type and payment are
  // summed into one row. Two recent rows therefore need two sales that differ in at least one of
  // these.
  int recent = 0, transfers = 0, tableSales = 0;
  for (const auto& row : sales) {
    if (row.asInt("idade") <= 30) ++recent;
    if (row.asString("tipo") == "TRANSFERENCIA") ++transfers;
    if (row.asInt("codigo") >= 5000000) ++tableSales;
    EXPECT_LE(row.asInt("idade"), 366);
  }
  EXPECT_GE(recent, 2);
  EXPECT_GE(transfers, 1);
  EXPECT_GE(tableSales, 1);

  // An arrival is found only when the summary and the entry agree on product, date and quantity.
  // If the seed changed one side alone, the join would return nothing.
  const char* arrival =
      "select er.data, er.quantidade as quant, e.obs, e.fornecedor, er.estoque_anterior "
      "from entradaresumo er join entradas e on e.codpro = er.id "
      "where er.id = :codigo and e.data = er.data and e.quant = er.quantidade";
  auto last = stores.query(db, arrival, {{"codigo", demo::kWalkThrough}});
  ASSERT_EQ(last.size(), 1u);
  EXPECT_FALSE(last[0].asString("fornecedor").empty());
  // The paint product came from another store: the supplier reads as empty and the note names the
  // sending store. The product without stock has no matching arrival at all.
  auto fromStore = stores.query(db, arrival, {{"codigo", demo::kPaint}});
  ASSERT_EQ(fromStore.size(), 1u);
  EXPECT_EQ(fromStore[0].asString("fornecedor"), "");
  EXPECT_EQ(fromStore[0].asString("obs"), "TRANSFERÊNCIA DA LOJA BRAVON");
  EXPECT_TRUE(stores.query(db, arrival, {{"codigo", demo::kWithoutStock}}).empty());
}

// The newest order may be up to three days old but not in the future. The oldest must lie more
// than 366 days back, so the footer's one-year filter has rows to leave out.
TEST_F(DemoData, SalesDatesCountBackFromToday) {
  std::string db = stores.mainStorePath();
  auto row = stores.queryRow(db, "select min(data) as first_day, max(data) as last_day from pedidos_mestre");
  platform::Date today = platform::Date::today();
  EXPECT_LE(row.asDate("last_day"), today);
  EXPECT_GE(row.asDate("last_day"), today.addDays(-3));
  EXPECT_LT(row.asDate("first_day"), today.addDays(-366));
}

// Whether a right's value names the user as a whole name (the holders are
// separated by anything but letters, digits and the underscore).
bool namesUser(const std::string& valor, const std::string& user) {
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold for accented letters.
  auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // A rejected match does not end the search. In "DEMO2,DEMO" the match at 0 is followed by a
  // digit and fails, then the one at 6 stands alone and is accepted. The start and the end of the
  // text count as separators.
  for (size_t pos = valor.find(user); pos != std::string::npos; pos = valor.find(user, pos + 1)) {
    bool before = pos > 0 && isNameChar(valor[pos - 1]);
    size_t end = pos + user.size();
    bool after = end < valor.size() && isNameChar(valor[end]);
    if (!before && !after) return true;
  }
  return false;
}

// The first row of the right that names the user decides, and it grants the right only with an ID
// above 0. Rows naming others are passed over, and a right without rows gives false.
bool holds(const testsupport::StoreFixture& stores, const char* right, const std::string& user) {
  for (const auto& row : stores.query(stores.supportPath(),
                                      "select ID, VALOR from Propriedade where NOME = :n", {{"n", right}}))
    if (namesUser(row.asString("VALOR"), user)) return row.asInt("ID") > 0;
  return false;
}

// DEMO and GERENTE hold all four rights, while COMPRADOR has the basic one and lacks two of the
// others. The last check asks for DEM, a mere prefix of DEMO, to prove that holders are matched as
// whole names.
TEST_F(DemoData, DemoUserHoldsEveryRight) {
  for (const char* right : {schema::kPermissionCalculation, schema::kPermissionCalculation50000,
                            schema::kPermissionCalculationNegative, schema::kPermissionCalculationPromotions}) {
    EXPECT_TRUE(holds(stores, right, "DEMO")) << right;
    EXPECT_TRUE(holds(stores, right, "GERENTE")) << right;
  }
  EXPECT_TRUE(holds(stores, schema::kPermissionCalculation, "COMPRADOR"));
  EXPECT_FALSE(holds(stores, schema::kPermissionCalculation50000, "COMPRADOR"));
  EXPECT_FALSE(holds(stores, schema::kPermissionCalculationNegative, "COMPRADOR"));
  EXPECT_FALSE(holds(stores, schema::kPermissionCalculation, "DEM"));
}

TEST_F(DemoData, ProtectedPromotionsAreWhereTheListIsCutOut) {
  std::string valor = stores.queryString(
      stores.supportPath(), "select VALOR from Propriedade where NOME = 'PERMISSAO_CALCULO_PROMOCOES'");
  // From three characters after the first ':' to two before the first ','.
  size_t colon = valor.find(':'), comma = valor.find(',');
  ASSERT_NE(colon, std::string::npos);
  ASSERT_NE(comma, std::string::npos);
  // With the colon at 10 and the comma at 30 this takes 16 characters, 13 to 28: two after the
  // colon and one before the comma are dropped. The positions are unsigned, so the comma must come
  // at least four after the colon.
  EXPECT_EQ(valor.substr(colon + 3, comma - colon - 4), schema::kPromotionsProtected);
  EXPECT_EQ(stores.queryInt(stores.mainStorePath(), "select flag2 from n_promocao where produto = :p",
                            {{"p", demo::kPromotionProtected}}),
            77);
}

// Seeds one store twice into separate new files and compares the totals. It needs no store
// fixture, as it creates its own databases.
TEST(DemoSeed, SameStoreAndDayGiveTheSameRows) {
  testsupport::TempDir dir("prelvanto-seed");
  // A fixed day takes the calendar out of the comparison; it is handed to the seed and comes back
  // as the date of the newest order.
  platform::Date day{2024, 3, 15};
  // One row of counts and sums over products, orders, arrivals and calculations, joined into text.
  // Joining with a null gives null in SQL, so an empty table under one of the sums would blank the
  // whole string.
  std::string totals =
      "select (select count(*) from Produtos) || '/' || (select sum(Bravon2) from Produtos) || '/' || "
      "(select count(*) from pedidos_produtos) || '/' || (select sum(quantidade * valor_unitario) "
      "from pedidos_produtos) || '/' || (select count(*) from entradas) || '/' || "
      "(select count(*) from Calculo) || '/' || (select max(data) from pedidos_mestre) from rdb$database";
  std::string seen[2];
  for (int run = 0; run < 2; ++run) {
    std::string path = (dir.path() / ("s" + std::to_string(run) + ".fdb")).string();
    schema::createStoreDatabase(path, testsupport::adminParams());
    db::Database database;
    database.setDatabaseName(path);
    database.params() = testsupport::adminParams();
    database.connect();
    schema::seedStore(database, schema::demoStoreIndex("ARVEL"), {day});
    database.disconnect();
    seen[run] = testsupport::queryString(path, totals);
  }
  // Attachments kept after a disconnect are closed while the temporary directory still exists,
  // since `dir` is destroyed only at the end of the test.
  db::Database::closeAllKept();
  EXPECT_EQ(seen[0], seen[1]);
  // Equality alone would also hold for two empty strings; the ending shows that the totals were
  // read and that the last order falls on the day given to the seed.
  EXPECT_THAT(seen[0], ::testing::EndsWith("/2024-03-15"));
}

}  // namespace
