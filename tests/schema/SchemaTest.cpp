// The development schema: every table, column, index and procedure the
// plug-in uses exists in a database made by createStoreDatabase, and the
// statements the plug-in relies on behave on it.
#include "schema/Schema.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/DbError.h"
#include "schema/DemoCatalogue.h"
#include "support/Sql.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

namespace {

using testsupport::execSql;
using testsupport::queryInt;
using testsupport::queryString;
using ::testing::IsEmpty;

// Names are in upper case because Firebird stores unquoted identifiers that way in its system
// tables, where missingColumns looks them up.
struct TableColumns {
  const char* table;
  std::vector<const char*> columns;
};

// Every column a statement of the plug-in names.
const TableColumns kStoreColumns[] = {
    {"PRODUTOS",
     {"CODIGO", "CODIGO_REFERENCIA", "TABELA", "NOME", "FABRICANTE", "TIPO", "COR", "EMBALAGEM",
      "FILO", "CLASSE", "CLASSE_ID", "ORIGEM_PRODUTO", "CST_ICMS", "CST_PIS", "IPI", "PIS",
      "COFINS", "ESTOQUE_ATUAL", "BRAVON1", "BRAVON2", "BRAVON3", "BRAVON4", "BRAVON5", "BRAVON6",
      "BRAVONANT1", "BRAVONANT2", "BRAVONANT3", "BRAVONANT4", "LORANDIVA1", "LORANDIVA2",
      "LORANDIVA3", "LORANDIVA4", "QUANT1", "QUANT2", "QUANT3", "QUANT4", "CAT", "CUSTO_FILIAL",
      "CUSTO_SAIDA", "DESPESA", "PRECO_FABRICA", "OBS", "DESCONTO", "COMISSAO", "DOLAR_ENTRADA",
      "DOLAR_ENTRADA_CALCULADO", "SITE", "CALC_AUTO"}},
    {"CALCULO",
     {"CODIGO", "LOJA", "DATA", "HORA", "USUARIO", "DT_ENTRADA", "NOTA_FISCAL", "IPI", "FRETE",
      "PEDIDO", "VLR_FRETE", "ICM_ENTRADA", "CAT", "ICM_SAIDA", "DESPESA", "CUSTO_SAIDA", "LUCRO",
      "VLR_AVISTA", "VLR_30DD", "VLR_3060DD", "VLR_306090DD", "VLR_BALCAO1", "VLR_BALCAO2",
      "LANCADO", "VLR_IPI", "VLR_ICME", "SUBSTITUICAO", "PIS", "COFINS", "VALOR_FABRICA",
      "VLR_FILIAL", "VLR_ICMS", "VLR_PIS", "VLR_COFINS", "PIS_SAIDA", "VLR_FINANCEIRO",
      "COFINS_SAIDA", "IPI_SAIDA", "VLR_IPI_SAIDA", "DOLA_NEGOCIADO", "DOLA_CALCULADO",
      "DOLA_PAGO", "DOLA_RECALCULADO", "DOLA_DT_NEGOCIADO", "DOLA_DT_CALCULADO", "DOLA_DT_PAGO",
      "DOLA_DT_RECALCULADO"}},
    {"TABELA",
     {"CODIGO", "PROMOCAO", "CODREF", "LOJA", "VALOR1", "VALOR2", "VALOR3", "VALOR4", "QUANT1",
      "QUANT2", "QUANT3", "QUANT4", "CLASSE", "NOME", "FILO", "TITULO"}},
    {"N_PROMOCAO", {"PRODUTO", "FLAG1", "FLAG2", "FLAG3", "FLAG4", "FLAG5", "FLAG_ABC"}},
    {"LOG_CALCULO", {"CODIGO", "USUARIO", "DATA_HORA"}},
    {"PEDIDOS_MESTRE", {"PEDIDO", "DATA", "TIPO_PEDIDO"}},
    {"PEDIDOS_PRODUTOS",
     {"COD_PEDIDO", "CODIGO", "CODIGO_REFERENCIA", "QUANTIDADE", "VALOR_UNITARIO", "CUSTO",
      "TIPO_PAGAMENTO"}},
    {"ENTRADARESUMO", {"ID", "DATA", "QUANTIDADE", "ESTOQUE_ANTERIOR"}},
    {"ENTRADAS", {"CODPRO", "DATA", "QUANT", "OBS", "FORNECEDOR"}},
};

// Lookups the plug-in makes, by the column that must lead an index.
struct Lookup {
  const char* table;
  // Must be the first segment of an index: an index on (A, B) serves a lookup by A but not one by
  // B alone.
  const char* leadingColumn;
};
// A table looked up in two ways has two entries, each of which needs an index of its own, as
// PRODUTOS does for CODIGO and CODIGO_REFERENCIA.
const Lookup kStoreLookups[] = {
    {"PRODUTOS", "CODIGO"},       {"PRODUTOS", "CODIGO_REFERENCIA"},
    {"CALCULO", "CODIGO"},        {"TABELA", "CODIGO"},
    {"TABELA", "CODREF"},         {"N_PROMOCAO", "PRODUTO"},
    {"LOG_CALCULO", "CODIGO"},    {"PEDIDOS_MESTRE", "PEDIDO"},
    {"PEDIDOS_MESTRE", "DATA"},   {"PEDIDOS_PRODUTOS", "COD_PEDIDO"},
    {"PEDIDOS_PRODUTOS", "CODIGO_REFERENCIA"}, {"ENTRADARESUMO", "ID"},
    {"ENTRADAS", "CODPRO"},
};

// Returns the absent columns as "TABLE.COLUMN", for example "TABELA.TITULO". It asks the system
// tables and does not select from the table itself, so a missing table raises no error: each of
// its columns is simply reported.
std::vector<std::string> missingColumns(const std::string& db, const char* table,
                                        const std::vector<const char*>& columns) {
  std::vector<std::string> missing;
  for (const char* column : columns) {
    // The system table has one row for each column of a table, so the count is 1 when the column
    // exists and 0 when it does not.
    long long n = queryInt(db,
                           "select count(*) from rdb$relation_fields "
                           "where rdb$relation_name = :t and rdb$field_name = :c",
                           {{"t", table}, {"c", column}});
    if (n != 1) missing.push_back(std::string(table) + "." + column);
  }
  return missing;
}

// One store database and one support database made from the scripts, shared
// by the read-only tests of this suite.
class FreshSchema : public ::testing::Test {
 protected:
  // GoogleTest calls this once, before the first test of the suite, so the tests share both
  // databases and must not depend on changes made by one another.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<testsupport::TempDir>("prelvanto-schema");
    store_ = (dir_->path() / "store.fdb").string();
    support_ = (dir_->path() / "support.fdb").string();
    schema::createStoreDatabase(store_, testsupport::adminParams());
    schema::createSupportDatabase(support_, testsupport::adminParams());
  }
  // The kept connections go first; the folder that holds their database files is given up after
  // them.
  static void TearDownTestSuite() {
    db::Database::closeAllKept();
    dir_.reset();
  }
  // Static because GoogleTest builds a new fixture object for each test, while the databases have
  // to outlive them all. The pointer lets TearDownTestSuite end the folder's life before the
  // program exits.
  static std::unique_ptr<testsupport::TempDir> dir_;
  static std::string store_, support_;
};
std::unique_ptr<testsupport::TempDir> FreshSchema::dir_;
std::string FreshSchema::store_, FreshSchema::support_;

TEST_F(FreshSchema, StoreDatabaseHasEveryColumnThePluginUses) {
  std::vector<std::string> missing;
  // Gathers the gaps of all tables before the check, so that one failure lists them together.
  for (const TableColumns& t : kStoreColumns)
    for (std::string& m : missingColumns(store_, t.table, t.columns)) missing.push_back(m);
  EXPECT_THAT(missing, IsEmpty());
}

TEST_F(FreshSchema, SupportDatabaseHasThePropertyTable) {
  EXPECT_THAT(missingColumns(support_, "PROPRIEDADE", {"ID", "NOME", "VALOR"}), IsEmpty());
}

TEST_F(FreshSchema, DatabasesUseWindows1252) {
  // The system column is blank-padded text, hence the trim before the comparison.
  for (const std::string& db : {store_, support_})
    EXPECT_EQ(queryString(db, "select trim(rdb$character_set_name) from rdb$database"), "WIN1252")
        << db;
}

TEST_F(FreshSchema, EveryLookupHasAnIndex) {
  std::vector<std::string> unindexed;
  for (const Lookup& l : kStoreLookups) {
    // Joins each index of the table to its segments and counts those whose first segment, position
    // 0, is the column. Several indices may begin with the same column, so a count above 1 is fine
    // and 0 alone is a failure.
    long long n = queryInt(store_,
                           "select count(*) from rdb$indices i join rdb$index_segments s "
                           "on s.rdb$index_name = i.rdb$index_name "
                           "where i.rdb$relation_name = :t and s.rdb$field_name = :c "
                           "and s.rdb$field_position = 0",
                           {{"t", l.table}, {"c", l.leadingColumn}});
    if (n == 0) unindexed.push_back(std::string(l.table) + "." + l.leadingColumn);
  }
  EXPECT_THAT(unindexed, IsEmpty());
}

// Parameter type 0 selects the inputs. Their order is part of the contract, because the procedure
// is called with positional arguments: code first, then quantities 1 to 4.
TEST_F(FreshSchema, QuantityProcedureTakesCodeAndFourQuantities) {
  auto params = testsupport::querySql(
      store_,
      "select trim(rdb$parameter_name) as name from rdb$procedure_parameters "
      "where rdb$procedure_name = 'PRODUTOS_ATUALIZA_QUANT' and rdb$parameter_type = 0 "
      "order by rdb$parameter_number");
  std::vector<std::string> names;
  for (const auto& row : params) names.push_back(row.asString("name"));
  EXPECT_EQ(names, (std::vector<std::string>{"CODIGO", "QUANT1", "QUANT2", "QUANT3", "QUANT4"}));
}

// SetUpTestSuite has already made store_, so a second creation at that path must raise an error.
TEST_F(FreshSchema, CreatingOverAnExistingFileFails) {
  EXPECT_THROW(schema::createStoreDatabase(store_, testsupport::adminParams()), db::DbError);
}

// Statements of the plug-in on a store database.
class StoreStatements : public testsupport::StoreTest {
 protected:
  std::string db = stores.storePath("RDQ-1");
};

TEST_F(StoreStatements, QuantityProcedureUpdatesOnlyThatProduct) {
  // A second product serves as bystander: its quantity is read before the call and must be the
  // same after it.
  long long otherBefore = stores.queryInt(db, "select Quant1 from Produtos where Codigo = 1102030");
  stores.execute(db, "execute procedure produtos_atualiza_quant(1234567, 10, 20, 30, 30)");
  auto row = stores.queryRow(db, "select Quant1, Quant2, Quant3, Quant4 from Produtos where Codigo = 1234567");
  EXPECT_EQ(row.asInt("Quant1"), 10);
  EXPECT_EQ(row.asInt("Quant2"), 20);
  EXPECT_EQ(row.asInt("Quant3"), 30);
  EXPECT_EQ(row.asInt("Quant4"), 30);
  EXPECT_EQ(stores.queryInt(db, "select Quant1 from Produtos where Codigo = 1102030"), otherBefore);
}

TEST_F(StoreStatements, CalculationUpsertKeepsOneRecordPerCode) {
  // "matching (codigo)" makes the code decide between insert and update, so the second run must
  // change the row the first one left.
  const char* upsert =
      "update or insert into Calculo (Codigo, Usuario, Vlr_30dd) values (:c, :u, :p) "
      "matching (codigo)";
  stores.execute(db, upsert, {{"c", 1234567}, {"u", "DEMO"}, {"p", 100.0}});
  stores.execute(db, upsert, {{"c", 1234567}, {"u", "GERENTE"}, {"p", 180.0}});
  // With n equal to 1, max() just returns the values of that single row, which must be those of
  // the second save: GERENTE and 180, not DEMO and 100.
  auto row = stores.queryRow(
      db, "select count(*) as n, max(Usuario) as u, max(Vlr_30dd) as p from Calculo where Codigo = 1234567");
  EXPECT_EQ(row.asInt("n"), 1);
  EXPECT_EQ(row.asString("u"), "GERENTE");
  EXPECT_DOUBLE_EQ(row.asDouble("p"), 180.0);
}

TEST_F(StoreStatements, EverySavedCalculationIsLogged) {
  // Earlier log entries of the product are cleared, so the row found below can come from this save
  // alone.
  stores.execute(db, "delete from log_calculo where codigo = 1234567");
  // Nothing here writes to log_calculo: the database itself has to add the entry when Calculo is
  // saved.
  stores.execute(db,
                 "update or insert into Calculo (Codigo, Usuario) values (1234567, 'DEMO') "
                 "matching (codigo)");
  auto row = stores.queryRow(
      db, "select first 1 usuario, data_hora from log_calculo where codigo = 1234567 "
          "order by data_hora desc");
  EXPECT_EQ(row.asString("usuario"), "DEMO");
  EXPECT_EQ(row.asDateTime("data_hora").date, platform::Date::today());
}

TEST_F(StoreStatements, CalculationTimeTakesTheTimeOfABoundTimestamp) {
  // The whole timestamp is bound to Hora as well as its date to Data; Hora has to keep 14:35:12,
  // which is 50400 + 2100 + 12 = 52512 seconds after midnight.
  platform::DateTime when{platform::Date{2024, 5, 17}, 14, 35, 12, 0};
  stores.execute(db,
                 "update or insert into Calculo (Codigo, Data, Hora, Dola_Dt_Pago) "
                 "values (1234567, :d, :h, :t) matching (codigo)",
                 {{"d", when.date}, {"h", when}, {"t", platform::DateTime{platform::Date{1900, 1, 1}}}});
  auto row = stores.queryRow(
      db, "select Data, extract(hour from Hora) * 3600 + extract(minute from Hora) * 60 + "
          "extract(second from Hora) as secs, Dola_Dt_Pago from Calculo where Codigo = 1234567");
  // The date of 1 January 1900 must also come back unchanged from Dola_Dt_Pago.
  EXPECT_EQ(row.asDate("Data"), when.date);
  EXPECT_EQ(row.asInt("secs"), 14 * 3600 + 35 * 60 + 12);
  EXPECT_EQ(row.asDateTime("Dola_Dt_Pago").date, (platform::Date{1900, 1, 1}));
}

TEST_F(StoreStatements, PromotionTableRefusesASecondRowOfACode) {
  // The same row is inserted twice: the first insert must pass, so the refusal of the second is
  // due to the duplicate.
  const char* insert = "insert into Tabela (Codigo, Promocao, CodRef, Loja) values (5999001, '50000', 1234567, 'PELUNDA')";
  stores.execute(db, insert);
  EXPECT_THROW(stores.execute(db, insert), db::DbError);
}

TEST_F(StoreStatements, FlagsUpsertTakesTheCodeAsTextAndDefaultsTheOtherFlags) {
  // Without an old row the statement takes its insert branch, where the flags it does not name get
  // their defaults.
  stores.execute(db, "delete from n_promocao where produto = 1102030");
  // The code is bound as text with a trailing blank and still has to match the product number
  // 1102030.
  stores.execute(db,
                 "Update or Insert into n_promocao (produto, flag2) Values (:produto, :promocao ) "
                 "Matching (Produto)",
                 {{"produto", "1102030 "}, {"promocao", 5}});
  auto row = stores.queryRow(db, "select * from n_promocao where produto = 1102030");
  EXPECT_EQ(row.asInt("flag2"), 5);
  EXPECT_EQ(row.asInt("flag1"), 0);
  EXPECT_EQ(row.asInt("flag5"), 0);
  // Null is checked apart from the text: the default must be a real empty string.
  EXPECT_FALSE(row.isNull("flag_abc"));
  EXPECT_EQ(row.asString("flag_abc"), "");
}

TEST_F(StoreStatements, TextKeepsItsAccentsThroughWindows1252) {
  // The dash and the euro sign are in Windows-1252 but not in ISO 8859-1, so a connection using
  // the wrong character set would lose them even if the accents survived.
  const std::string name = "CAPACETE AÇÃO ÉPICO Nº 5 – €";
  stores.execute(db, "update Produtos set Nome = :n where Codigo = 1234567", {{"n", name}});
  EXPECT_EQ(stores.queryString(db, "select Nome from Produtos where Codigo = 1234567"), name);
}

}  // namespace
