// The save run as a person starts it (F5, "Gravar (F5)"): the product and
// its promotion-table products with their derived prices and costs, the
// refusals, the purge of table 90000, the out-of-state step at ESTROVAL and
// a database error in the middle of a run.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "persist/Records.h"
#include "plugin/ErrorReport.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/ProcessState.h"

namespace persisttest {
namespace {

namespace demo = schema::demo;
using PriceSet = std::array<double, 6>;
using QuantitySet = std::array<int, 4>;

// The walk-through product's table products, one per table.
constexpr int kCod50 = 5234567, kCod60 = 6234567, kCod70 = 7234567, kCod80 = 8234567, kCod90 = 9234567;

// Products of these tests beside the demo catalogue.
constexpr int kVipal = 1990002, kVipal70 = 7990002, kVipal80 = 8990002;
constexpr int kExtinct = 1990003;

// Derived values are written as computed; 1e-9 leaves room for nothing but
// the last bits of the doubles.
constexpr double kTol = 1e-9;

void insertProduct(const testsupport::StoreFixture& stores, const std::string& path, int codigo, int reference,
                    const std::string& nome, const std::string& fabricante) {
  stores.execute(path,
                 "insert into Produtos (Codigo, Codigo_Referencia, Nome, Fabricante, Filo, Classe, Cst_Icms, "
                 "Cst_Pis, Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6, Quant1, Calc_Auto) values "
                 "(:c, :r, :n, :f, 'O', 'ACESSORIOS', '00', '04', 95, 100, 102.5, 105, 105, 110.25, 1, 'SIM')",
                 {{"c", codigo}, {"r", reference}, {"n", nome}, {"f", fabricante}});
}

long long calculations(const testsupport::StoreFixture& stores, const std::string& path, int codigo) {
  return stores.queryInt(path, "select count(*) from log_calculo where codigo = :c", {{"c", codigo}});
}

long long linesTable(const testsupport::StoreFixture& stores, const std::string& path, const std::string& promocao) {
  return stores.queryInt(path, "select count(*) from Tabela where promocao = :p", {{"p", promocao}});
}

// What a save changes anywhere in a store database.
struct Fingerprint {
  long long logs = 0, tabela = 0;
  double products = 0;
  bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprint(const testsupport::StoreFixture& stores, const std::string& path) {
  return {stores.queryInt(path, "select count(*) from log_calculo"),
          stores.queryInt(path, "select count(*) from Tabela"),
          stores.queryDouble(path,
                             "select sum(Bravon1 + Bravon2 + Bravon3 + Bravon4 + Bravon5 + Bravon6 + BravonAnt1 + "
                             "BravonAnt2 + BravonAnt3 + BravonAnt4 + Custo_Saida + Comissao + Despesa + Quant1) "
                             "from Produtos")};
}

// One code's expected product row and calculation record.
struct Expected {
  int codigo;
  PriceSet prices;
  double custo;
  QuantitySet quant;
};

void expectWritten(const testsupport::StoreFixture& stores, const std::string& path, const Expected& e) {
  SCOPED_TRACE("code " + std::to_string(e.codigo));
  const auto p = stores.queryRow(path, "select * from Produtos where Codigo = :c", {{"c", e.codigo}});
  const auto r = stores.queryRow(path, "select * from Calculo where Codigo = :c", {{"c", e.codigo}});
  const char* const calculation[] = {"Vlr_AVista", "Vlr_30dd", "Vlr_3060dd", "Vlr_306090dd", "Vlr_BALCAO1", "Vlr_BALCAO2"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(p.asDouble("Bravon" + std::to_string(i + 1)), e.prices[i], kTol) << "Bravon" << i + 1;
    EXPECT_NEAR(r.asDouble(calculation[i]), e.prices[i], kTol) << calculation[i];
  }
  EXPECT_NEAR(p.asDouble("Custo_Saida"), e.custo, kTol);
  EXPECT_NEAR(r.asDouble("Custo_Saida"), e.custo, kTol);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.asInt("Quant" + std::to_string(i + 1)), e.quant[i]) << "Quant" << i + 1;
  EXPECT_EQ(r.asDate("Data"), platform::Date::today());
}

QuantitySet quantities(testsupport::MainWindow& win, const char* q1, const char* q2, const char* q3, const char* q4) {
  return {static_cast<int>(win.value(q1)), static_cast<int>(win.value(q2)), static_cast<int>(win.value(q3)),
          static_cast<int>(win.value(q4))};
}

PriceSet pricesOfWindow(testsupport::MainWindow& win) {
  return {win.value("VlCalculado1"), win.value("VlCalculado2"), win.value("VlCalculado3"),
          win.value("VlCalculado4"), win.value("VlBalcao5"),    win.value("VlBalcao6")};
}

PriceSet six(double v) { return {v, v, v, v, v, v}; }

// Loads the product and types a 30-day price, then P1 over the derived one.
void price(testsupport::MainWindow& win, int codigo, const char* p2, const char* p1) {
  win.load(codigo);
  win.fill("VlCalculado2", p2);
  ASSERT_EQ(win.focused(), "eMargemDesejada");
  win.press(ui::Key::Enter);  // no margin typed: on to "A Vista"
  ASSERT_EQ(win.focused(), "VlCalculado1");
  win.typeOver(p1);
}

// ---------------------------------------------------------------- table steps

struct WorkedCase {
  const char* name;
  bool with50000;
  double price80;  // all six prices of the 80 000 product
  double cost80;  // its cost
};

// The walk-through product at TABRELIO, worked out by hand. Its sheet after
// P2 = 180,00 and P1 = 100,00: factory value 97,314; IRPJ 1,8 %, CSLL 1,2 %,
// Previdência 1,02 %; no IPI, ICMS, PIS or Cofins; CAT 100 (factor 1). So a
// table's cost at price x is 97,314 + x * (expense + 4,02) / 100, with the
// expense of the table for a product of no reduced kind (NORMAL 17, 50 000
// 13, 60 000 14, 70 000 15, 80 000 16, 90 000 17). The commission of
// "KIT RELACAO ..." (no tyre, no bicycle) by family: 5, 1, 3, 3, 5, 5.
constexpr double kCostNormal = 135.15;      // 97,314 + 180 * 21,02 / 100
constexpr double kCost50 = 112.82127942;    // 97,314 + 91,1121 * 17,02 / 100
constexpr double kCost60 = 113.905014;      // 97,314 + 92,07 * 18,02 / 100
constexpr double kCost70 = 115.179486;      // 97,314 + 93,93 * 19,02 / 100
constexpr double kCost90 = 135.15;          // 97,314 + 180 * 21,02 / 100

class WorkedExample : public testsupport::StoreTest, public ::testing::WithParamInterface<WorkedCase> {};

// P1 = 100,00, so b = 93: the derived prices of every table follow from it.
TEST_P(WorkedExample, TableProductsGetTheirDerivedPricesAndCosts) {
  const WorkedCase& c = GetParam();
  const std::string path = stores.storePath("TABRELIO");
  if (!c.with50000) {
    stores.execute(path, "delete from Tabela where Codigo = :c", {{"c", kCod50}});
    stores.execute(path, "delete from Produtos where Codigo = :c", {{"c", kCod50}});
  }
  const long long table90 = linesTable(stores, path, "90000");
  ASSERT_GT(table90, 0);
  const auto table80Before = stores.queryRow(path, "select * from Tabela where Codigo = :c", {{"c", kCod80}});

  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  price(win, demo::kWalkThrough, "180,00", "100,00");
  auto& w = win.w();
  ASSERT_EQ(win.value("VlCalculado1"), 100.0);
  ASSERT_EQ(w.eAutomatico->text(), "SIM");
  const PriceSet P = pricesOfWindow(win);
  const int Q = static_cast<int>(win.value("eQuantMaxima"));
  const QuantitySet q70 = quantities(win, "eQde701", "eQde702", "eQde703", "eQde704");
  const QuantitySet q80 = quantities(win, "eQde80", "eQde80", "eQde80", "eQde80");
  ASSERT_EQ(win.value("eCusto"), kCostNormal);
  std::vector<Expected> expected{
      {demo::kWalkThrough, P, kCostNormal, {Q, Q, Q, Q}},
      {kCod60, six(92.07), kCost60, quantities(win, "eQde60", "eQde60", "eQde60", "eQde60")},
      {kCod70, {93, 93.93, 94.86, 95.79, 95.79, 105.09}, kCost70, q70},
      {kCod80, six(c.price80), c.cost80, q80},
      {kCod90, P, kCost90, {1, 1, 1, 1}},
  };
  // Expense and commission of each row, in the order of `expected`.
  std::vector<std::pair<double, double>> expenseCommission{{17, 5}, {14, 3}, {15, 3}, {16, 5}, {17, 5}};
  if (c.with50000) {
    expected.push_back({kCod50,
                        {90.21, 91.1121, 92.023221, 92.94345321, 92.94345321, 102.237798531},
                        kCost50,
                        quantities(win, "eQde501", "eQde502", "eQde503", "eQde503")});
    expenseCommission.emplace_back(13, 1);
  }
  const auto& produto = win.w().produto;
  const std::string nome = produto.Nome, classe = produto.Classe, filo = produto.Filo;
  // Every row gets the loaded product's current prices as its previous
  // ones, and the expense and commission of its own code.
  const std::array<double, 4> current{win.value("vlAtual1"), win.value("vlAtual2"), win.value("vlAtual3"),
                                     win.value("vlAtual4")};

  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    expectWritten(stores, path, e);
    const auto p = stores.queryRow(path, "select * from Produtos where Codigo = :c", {{"c", e.codigo}});
    for (int n = 0; n < 4; ++n)
      EXPECT_EQ(p.asDouble("BravonAnt" + std::to_string(n + 1)), current[n]) << e.codigo;
    EXPECT_EQ(p.asDouble("Despesa"), expenseCommission[i].first) << e.codigo;
    EXPECT_EQ(p.asDouble("Comissao"), expenseCommission[i].second) << e.codigo;
  }
  // A table's own expense and commission differ from the ordinary product's.
  EXPECT_NE(expenseCommission[1].first, expenseCommission[0].first);
  EXPECT_NE(expenseCommission[1].second, expenseCommission[0].second);

  // The automatic-calculation switch is "SIM": the 70 000 row is written
  // with the first four 70 000 prices; the 50 000 and 80 000 rows only
  // under a batch price run, so they stay; the 90 000 rows are purged.
  const auto t70 = stores.queryRow(path, "select * from Tabela where Codigo = :c", {{"c", kCod70}});
  EXPECT_EQ(t70.asString("promocao"), "70000");
  EXPECT_EQ(t70.asString("loja"), "PELUNDA");
  const double v70[] = {93, 93.93, 94.86, 95.79};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(t70.asDouble("valor" + std::to_string(i + 1)), v70[i], kTol);
    EXPECT_EQ(t70.asInt("quant" + std::to_string(i + 1)), q70[i]);
  }
  EXPECT_EQ(t70.asInt("codref"), demo::kWalkThrough);
  EXPECT_EQ(t70.asString("nome"), nome);
  EXPECT_EQ(t70.asString("classe"), classe);
  EXPECT_EQ(t70.asString("filo"), filo);
  const auto t80 = stores.queryRow(path, "select * from Tabela where Codigo = :c", {{"c", kCod80}});
  EXPECT_EQ(t80.asDouble("valor1"), table80Before.asDouble("valor1"));
  EXPECT_EQ(linesTable(stores, path, "90000"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    P1Of100, WorkedExample,
    ::testing::Values(
        // 80 000 follows the 50 000 level-2 price, costed at the 70 000 one.
        WorkedCase{"AllFiveTables", true, 91.1121, kCost70},
        // Without a 50 000 product: b x 0,99 x 0,99 under its own table:
        // 97,314 + 91,1493 * 20,02 / 100.
        WorkedCase{"Without50000", false, 91.1493, 115.56208986}),
    [](const ::testing::TestParamInfo<WorkedCase>& info) { return std::string(info.param.name); });

using TableSteps = testsupport::StoreTest;

// VIPAL products sell at the 70 000 level-2 price on all four levels, in
// the 70 000 and the 80 000 table; the 80 000 step writes nothing of its
// own, so the 80 000 product is calculated once.
TEST_F(TableSteps, VipalTablesTakeTheLevel2PriceOnAllFourLevels) {
  const std::string path = stores.storePath("TABRELIO");
  insertProduct(stores, path, kVipal, kVipal, "REMENDO A FRIO 50 UN", "VIPAL");
  insertProduct(stores, path, kVipal70, kVipal, "REMENDO A FRIO 50 UN", "VIPAL");
  insertProduct(stores, path, kVipal80, kVipal, "REMENDO A FRIO 50 UN", "VIPAL");

  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  price(win, kVipal, "180,00", "100,00");
  auto& w = win.w();
  ASSERT_NE(w.lblProduto->caption().find("VIPAL"), std::string::npos);
  // Its factory value is 0: the cost is 93,93 * (15 + 4,02) / 100.
  const double custo = 17.865486;
  const PriceSet vipal{93.93, 93.93, 93.93, 93.93, 95.79, 105.09};
  const Expected e70{kVipal70, vipal, custo, quantities(win, "eQde701", "eQde702", "eQde703", "eQde704")};
  const Expected e80{kVipal80, vipal, custo, quantities(win, "eQde80", "eQde80", "eQde80", "eQde80")};

  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  expectWritten(stores, path, e70);
  expectWritten(stores, path, e80);
  EXPECT_EQ(calculations(stores, path, kVipal80), 1);
  // The promotion row keeps the table's own prices.
  const auto t70 = stores.queryRow(path, "select * from Tabela where Codigo = :c", {{"c", kVipal70}});
  EXPECT_NEAR(t70.asDouble("valor1"), 93, kTol);
  EXPECT_NEAR(t70.asDouble("valor4"), 95.79, kTol);
}

// A 60 000 product typed directly is saved with the window's prices and
// cost, and carries them to its 80 000 product; the others stay as they were.
TEST_F(TableSteps, TableProductTypedDirectlyWritesItsOwnStepOnly) {
  const std::string path = stores.storePath("TABRELIO");
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.load(kCod60);
  win.fill("VlCalculado2", "90,00");
  const PriceSet P = pricesOfWindow(win);
  const double custo = win.value("eCusto");
  const Expected e60{kCod60, P, custo, quantities(win, "eQde60", "eQde60", "eQde60", "eQde60")};
  const Expected e80{kCod80, P, custo, quantities(win, "eQde80", "eQde80", "eQde80", "eQde80")};
  const int untouched[] = {demo::kWalkThrough, kCod50, kCod70, kCod90};
  std::vector<long long> before;
  for (int code : untouched) before.push_back(calculations(stores, path, code));

  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  expectWritten(stores, path, e60);
  expectWritten(stores, path, e80);
  for (std::size_t i = 0; i < std::size(untouched); ++i)
    EXPECT_EQ(calculations(stores, path, untouched[i]), before[i]) << untouched[i];
}

// ---------------------------------------------------------------- refusals

enum class Preparation { Nenhum, MarginNegative, MarginZero, MarginShownPositive };

struct RefusalCase {
  const char* name;
  const char* user;
  int codigo;
  Preparation preparation;
  const char* texto;
  const char* legend;
  ui::MsgIcon expectedIcon;
  const char* focusName;
};

constexpr const char* kTableExtinct =
    "Código de tabela inexistentes....\rTabelas promocionais 70000 e 90000 não existem mais";

class Refusals : public testsupport::StoreTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ShowTheirMessageAndWriteNothing) {
  const RefusalCase& c = GetParam();
  const std::string path = stores.storePath("TABRELIO");
  insertProduct(stores, path, kExtinct, kExtinct, "PRODUTO DE TABELA EXTINTA", "ACME");
  insertProduct(stores, path, 7000000, kExtinct, "PRODUTO DE TABELA EXTINTA", "ACME");
  insertProduct(stores, path, 9000000, kExtinct, "PRODUTO DE TABELA EXTINTA", "ACME");

  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO").as(c.user));
  win.load(c.codigo);
  if (c.preparation == Preparation::MarginNegative) win.fill("VlCalculado2", "1,00");
  // Cost 97,314 + 21,02 % of the price: at 123,21 the cost is 123,21.
  if (c.preparation == Preparation::MarginZero) win.fill("VlCalculado2", "123,21");
  // The margin checked is the one of the prices saved, not what eLucro says.
  if (c.preparation == Preparation::MarginShownPositive) {
    win.fill("VlCalculado2", "1,00");
    win.w().eLucro->setValue(20);
  }
  ASSERT_TRUE(win.w().btGravar->enabled());
  win.dialogs().clearShown();
  const Fingerprint before = fingerprint(stores, path);

  win.clickWrite();
  ASSERT_EQ(win.shown().size(), 1u);
  const ui::ShownDialog& box = win.shown().front();
  EXPECT_EQ(box.text, c.texto);
  EXPECT_EQ(box.caption, c.legend);
  EXPECT_EQ(box.icon, c.expectedIcon);
  EXPECT_EQ(box.buttons, ui::MsgButtons{ui::MsgButton::Ok});
  EXPECT_EQ(win.focused(), c.focusName);
  EXPECT_EQ(fingerprint(stores, path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"No50000Right", "COMPRADOR", kCod50, Preparation::Nenhum,
                    "Usuário não tem permissão para calcular essa tabela", "", ui::MsgIcon::Information, "eCodigo"},
        RefusalCase{"Code7000000", "DEMO", 7000000, Preparation::Nenhum, kTableExtinct, "Erro...... ",
                    ui::MsgIcon::None, "eCodigo"},
        RefusalCase{"Code9000000", "DEMO", 9000000, Preparation::Nenhum, kTableExtinct, "Erro...... ",
                    ui::MsgIcon::None, "eCodigo"},
        RefusalCase{"NegativeMarginWithoutRight", "COMPRADOR", demo::kWalkThrough, Preparation::MarginNegative,
                    "Usuário não tem permissão para gravar cálculo com lucro negativo.", "",
                    ui::MsgIcon::Information, "VlCalculado2"},
        RefusalCase{"ZeroMarginWithoutRight", "COMPRADOR", demo::kWalkThrough, Preparation::MarginZero,
                    "Usuário não tem permissão para gravar cálculo com lucro negativo.", "",
                    ui::MsgIcon::Information, "VlCalculado2"},
        RefusalCase{"NegativeMarginShownPositiveWithoutRight", "COMPRADOR", demo::kWalkThrough,
                    Preparation::MarginShownPositive,
                    "Usuário não tem permissão para gravar cálculo com lucro negativo.", "",
                    ui::MsgIcon::Information, "VlCalculado2"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

using Triggers = testsupport::StoreTest;

// Right after a load nothing was edited: F5 saves nothing, the button saves.
TEST_F(Triggers, F5WithoutAnEditSavesNothingWhileTheButtonSaves) {
  const std::string path = stores.storePath("TABRELIO");
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.load(demo::kWalkThrough);
  ASSERT_EQ(win.focused(), "eData");
  const Fingerprint before = fingerprint(stores, path);

  win.press(ui::Key::F5);
  EXPECT_EQ(fingerprint(stores, path), before);
  EXPECT_EQ(win.focused(), "eData");

  win.clickWrite();
  ASSERT_TRUE(win.dialogs().failures().empty());
  // The product and its five table products.
  EXPECT_EQ(fingerprint(stores, path).logs, before.logs + 6);
  EXPECT_EQ(win.focused(), "eCodigo");
}

struct PurgeCase {
  const char* store;
  bool keeps90000;
};

class Purge : public testsupport::StoreTest, public ::testing::WithParamInterface<PurgeCase> {};

TEST_P(Purge, RemovesTheNuloRowsAndThe90000RowsButAtRdp1) {
  const PurgeCase& c = GetParam();
  const std::string path = stores.storePath(c.store);
  const long long ninety = linesTable(stores, path, "90000");
  ASSERT_GT(ninety, 0);
  ASSERT_GT(linesTable(stores, path, "NULO"), 0);
  const long long indicate = linesTable(stores, path, "INDICAR");

  testsupport::MainWindow win(stores, testsupport::opening().at(c.store));
  win.load(demo::kWalkThrough);
  win.clickWrite();
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_EQ(linesTable(stores, path, "NULO"), 0);
  EXPECT_EQ(linesTable(stores, path, "90000"), c.keeps90000 ? ninety : 0);
  EXPECT_EQ(linesTable(stores, path, "INDICAR"), indicate);
}

INSTANTIATE_TEST_SUITE_P(Stores, Purge,
                         ::testing::Values(PurgeCase{"DUNAVERA", false}, PurgeCase{"RDP-1", true}),
                         [](const ::testing::TestParamInfo<PurgeCase>& info) {
                           std::string n = info.param.store;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

// The transactions a save starts on the store database: each write commits
// on its own, and the purge runs only when it finds a committed row to
// delete. Cases: no row left to purge; a 90 000 row committed by another
// connection after the load.
long long transactionsOfSave(const testsupport::StoreFixture& stores, const std::string& path,
                               testsupport::MainWindow& win) {
  const std::string proxima = "select MON$NEXT_TRANSACTION from MON$DATABASE";
  const long long antes = stores.queryInt(path, proxima);
  win.clickWrite();
  // The reading of the count after the save is a transaction of its own.
  return stores.queryInt(path, proxima) - antes - 1;
}

TEST_F(Triggers, PurgeRunsInItsOwnTransactionOnlyWhenItFindsARow) {
  const std::string path = stores.storePath("DUNAVERA");
  constexpr int kSozinho = 1990004;  // no table products
  insertProduct(stores, path, kSozinho, kSozinho, "PRODUTO SOZINHO", "ACME");
  stores.execute(path, "delete from Tabela where promocao in ('90000', 'NULO')");
  const long long lines = fingerprint(stores, path).tabela;

  testsupport::MainWindow win(stores, testsupport::opening().at("DUNAVERA"));
  // A first save: what a window starts once on its connections (their
  // reading transactions) is left out of the counts below.
  win.load(kSozinho);
  win.clickWrite();
  ASSERT_TRUE(win.dialogs().failures().empty());

  win.load(kSozinho);
  // The product row, the calculation record and the price history's row.
  EXPECT_EQ(transactionsOfSave(stores, path, win), 3);
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_EQ(fingerprint(stores, path).tabela, lines);
  EXPECT_EQ(calculations(stores, path, kSozinho), 2);

  win.load(kSozinho);
  stores.execute(path, "insert into Tabela (Codigo, Promocao, CodRef) values (9990004, '90000', :r)", {{"r", kSozinho}});
  EXPECT_EQ(transactionsOfSave(stores, path, win), 4) << "the two writes, the purge and the price history";
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_EQ(linesTable(stores, path, "90000"), 0);
  EXPECT_EQ(fingerprint(stores, path).tabela, lines);
  EXPECT_EQ(calculations(stores, path, kSozinho), 3);
  EXPECT_EQ(win.focused(), "eCodigo");
}

// A code below the ordinary range has neither product row nor calculation
// record written; the purge and the end of the run still happen.
TEST_F(Triggers, CodeBelowTheOrdinaryRangeWritesNothingButPurgesAndEnds) {
  const std::string path = stores.storePath("TABRELIO");
  constexpr int kOld = 999;
  insertProduct(stores, path, kOld, kOld, "PECA ANTIGA", "ACME");
  ASSERT_GT(linesTable(stores, path, "90000"), 0);
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.load(kOld);
  ASSERT_EQ(win.focused(), "eData");
  win.fill("VlCalculado2", "180,00");
  Fingerprint before = fingerprint(stores, path);

  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_EQ(stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", kOld}}), 100.0);
  EXPECT_EQ(stores.queryInt(path, "select count(*) from Calculo where Codigo = :c", {{"c", kOld}}), 0);
  EXPECT_EQ(linesTable(stores, path, "90000"), 0);
  EXPECT_EQ(linesTable(stores, path, "NULO"), 0);
  before.tabela = fingerprint(stores, path).tabela;  // only the purge changed Tabela
  EXPECT_EQ(fingerprint(stores, path), before);
  EXPECT_EQ(win.dialogs().beeps(), 1);
  EXPECT_EQ(win.focused(), "eCodigo");
}

// ---------------------------------------------------------------- out of state

using OutOfState = testsupport::StoreTest;

// At ESTROVAL a product of CST ICMS 60 and CST PIS 04 goes on to its 50 000
// product with the out-of-state prices; saving that writes its calculation
// record but no product row, until a new purchase entry starts.
TEST_F(OutOfState, EstrovalLoadsThe50000ProductAndItsSaveKeepsTheProductRows) {
  const std::string path = stores.storePath("ESTROVAL");
  const int cod50 = schema::tableProductCode(5000000, demo::kOutsideState);
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL"));
  auto& w = win.w();
  win.load(demo::kOutsideState);
  win.fill("VlCalculado2", "300,00");
  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_TRUE(workspace::state().ForaEstadoFeito);
  EXPECT_EQ(stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", demo::kOutsideState}}),
            300.0);

  // The window now shows the 50 000 product with its out-of-state prices.
  EXPECT_EQ(w.eCodigo->text(), std::to_string(cod50));
  EXPECT_EQ(win.focused(), "VlCalculado2");
  EXPECT_EQ(win.value("eICMS_Saida"), 0.0);
  const auto fora = stores.queryRow(path, "select * from Produtos where Codigo = :c", {{"c", cod50}});
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(win.value("vlrFora" + n), fora.asDouble("Lorandiva" + n)) << n;
    EXPECT_EQ(win.value("VlCalculado" + n), win.value("vlrFora" + n)) << n;
  }

  const long long records = calculations(stores, path, cod50);
  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_EQ(calculations(stores, path, cod50), records + 1);
  const auto depois = stores.queryRow(path, "select * from Produtos where Codigo = :c", {{"c", cod50}});
  for (const char* col : {"Bravon1", "Bravon2", "Bravon3", "Bravon4", "Custo_Saida"})
    EXPECT_EQ(depois.asDouble(col), fora.asDouble(col)) << col;
  EXPECT_EQ(win.focused(), "eCodigo");

  // A new purchase entry (the focus in eDataEntrada) saves product rows again.
  win.load(demo::kOutsideState);
  win.focus("eDataEntrada");
  EXPECT_FALSE(workspace::state().ForaEstadoFeito);
  win.fill("VlCalculado2", "310,00");
  win.press(ui::Key::F5);
  EXPECT_EQ(stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", demo::kOutsideState}}),
            310.0);
}

// Without a 50 000 product the out-of-state step puts "0" into eCodigo, loads
// nothing and leaves the out-of-state prices in the emptied workspace.
TEST_F(OutOfState, Without50000ProductThePricesLandInAnEmptyWorkspace) {
  const std::string path = stores.storePath("ESTROVAL");
  const int cod50 = schema::tableProductCode(5000000, demo::kOutsideState);
  stores.execute(path, "delete from Tabela where Codigo = :c", {{"c", cod50}});
  stores.execute(path, "delete from Produtos where Codigo = :c", {{"c", cod50}});
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL"));
  win.load(demo::kOutsideState);
  win.fill("VlCalculado2", "300,00");
  std::array<double, 4> fora{};
  for (int i = 0; i < 4; ++i) fora[i] = win.value("vlrFora" + std::to_string(i + 1));
  ASSERT_GT(fora[0], 0);
  const long long beeps = win.dialogs().beeps();

  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_TRUE(workspace::state().ForaEstadoFeito);
  EXPECT_EQ(win.w().eCodigo->text(), "0");
  EXPECT_FALSE(workspace::state().ProdutoCarregado) << "no product loaded";
  EXPECT_EQ(win.value("vlAtual2"), 0.0) << "the workspace was cleared";
  EXPECT_EQ(win.focused(), "VlCalculado2");
  EXPECT_EQ(win.value("eICMS_Saida"), 0.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(win.value("VlCalculado" + std::to_string(i + 1)), fora[i]) << i + 1;
  EXPECT_EQ(win.dialogs().beeps(), beeps) << "no sound";
}

// ---------------------------------------------------------------- database error

using DatabaseError = testsupport::StoreTest;

// Another connection holds the 70 000 product's row: the run stops at its
// product update, keeps the rows written before, and the error is logged
// and shown. Once the row is free, the same window saves everything.
TEST_F(DatabaseError, LockedRowStopsTheRunAndKeepsWhatWasCommitted) {
  const std::string path = stores.storePath("TABRELIO");
  db::Database outra;
  outra.params() = testsupport::StoreFixture::params();
  outra.setDatabaseName(path);
  outra.connect();
  db::Transaction lock(outra);
  db::Query update(lock);
  update.setSql("update Produtos set Nome = Nome where Codigo = :c");
  update.param("c").setInt(kCod70);
  update.execute();

  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  auto& w = win.w();
  // The conflicting update fails at once instead of waiting for the other
  // connection's lock timeout.
  w.Tra_Geral.setLockTimeout(0);
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "180,00");
  const int all[] = {demo::kWalkThrough, kCod50, kCod60, kCod70, kCod80, kCod90};
  std::vector<long long> antes;
  for (int code : all) antes.push_back(calculations(stores, path, code));
  const std::uint64_t errors = plugin::ErrorsReported();
  win.dialogs().clearShown();

  win.press(ui::Key::F5);
  // Written before the failing statement: the product, the 50 000 and the
  // 60 000 products; nothing from the 70 000 step on, and no purge.
  for (std::size_t i = 0; i < std::size(all); ++i)
    EXPECT_EQ(calculations(stores, path, all[i]), antes[i] + (i < 3 ? 1 : 0)) << all[i];
  EXPECT_EQ(stores.queryDouble(path, "select Bravon2 from Produtos where Codigo = :c", {{"c", demo::kWalkThrough}}),
            180.0);
  EXPECT_GT(linesTable(stores, path, "90000"), 0);

  EXPECT_EQ(plugin::ErrorsReported(), errors + 1);
  ASSERT_EQ(win.shown().size(), 1u);
  const std::string& texto = win.shown().front().text;
  EXPECT_NE(texto.find("update conflicts with concurrent update"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Para mais informações fale com o Administrador do Sistema"), std::string::npos) << texto;
  std::ifstream log(stores.folder() / "VOQError.log", std::ios::binary);
  std::stringstream content;
  content << log.rdbuf();
  EXPECT_NE(content.str().find("update conflicts with concurrent update"), std::string::npos);
  // The report lists what was written, and the run leaves no wait cursor and
  // no status line behind.
  EXPECT_NE(texto.find("Gravados (produto e cálculo): 1234567, 5234567, 6234567"), std::string::npos) << texto;
  EXPECT_FALSE(win.dialogs().waitCursor());
  EXPECT_FALSE(w.Panel1->visible());

  // The other connection lets go; the window, as the error left it, saves.
  lock.rollback();
  win.press(ui::Key::F5);
  ASSERT_TRUE(win.dialogs().failures().empty());
  for (std::size_t i = 0; i < std::size(all); ++i)
    EXPECT_EQ(calculations(stores, path, all[i]), antes[i] + (i < 3 ? 2 : 1)) << all[i];
  EXPECT_EQ(linesTable(stores, path, "90000"), 0);
  EXPECT_EQ(win.focused(), "eCodigo");
  // Saved twice today: still one calculation record.
  EXPECT_EQ(stores.queryInt(path, "select count(*) from Calculo where Codigo = :c", {{"c", demo::kWalkThrough}}), 1);
}

// A 60 000 product typed directly carries its 80 000 product along; when its
// reference product has none, nothing is written for an empty code, and the
// report of a run stopped afterwards lists only what was written.
TEST_F(DatabaseError, AnEmptyTableCodeIsNeitherWrittenNorReported) {
  const std::string path = stores.storePath("TABRELIO");
  constexpr int kAlone = 1990005, kAlone60 = 6990005;
  insertProduct(stores, path, kAlone, kAlone, "PRODUTO SEM TABELA 80000", "ACME");
  insertProduct(stores, path, kAlone60, kAlone, "PRODUTO SEM TABELA 80000", "ACME");
  ASSERT_GT(linesTable(stores, path, "90000"), 0);
  db::Database outra;
  outra.params() = testsupport::StoreFixture::params();
  outra.setDatabaseName(path);
  outra.connect();
  db::Transaction lock(outra);
  db::Query update(lock);
  update.setSql("update Tabela set Titulo = Titulo where promocao = '90000'");
  update.execute();

  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.w().traGeral.setLockTimeout(0);
  win.load(kAlone60);
  ASSERT_EQ(win.w().produto.cod60, std::to_string(kAlone60));
  ASSERT_EQ(win.w().produto.cod80, "");
  win.fill("VlCalculado2", "180,00");
  win.dialogs().clearShown();
  win.press(ui::Key::F5);
  ASSERT_EQ(win.shown().size(), 1u);
  const std::string& texto = win.shown().front().text;
  EXPECT_NE(texto.find("Gravados (produto e cálculo): " + std::to_string(kAlone60) + "\n"), std::string::npos)
      << texto;
  EXPECT_EQ(texto.find(": 0"), std::string::npos) << texto;
  EXPECT_EQ(texto.find(", 0"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Retirada das tabelas 90000: não feita"), std::string::npos) << texto;
  lock.rollback();
}

}  // namespace
}  // namespace persisttest
