// The sales and stock footer as a person sees it: a product loaded (the
// footer of the store it was loaded at), the store radio buttons clicked,
// "TOTAL GERAL", the background click that recomputes the percentages; the
// cells read back against sales chosen for the test or against the
// store databases.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FooterSales.h"
#include "platform/Date.h"
#include "promotions/PersonClicks.h"
#include "schema/DemoCatalogue.h"
#include "stores/StoreRegistry.h"
#include "support/MainWindow.h"
#include "workspace/FooterChart.h"
#include "workspace/GeneralFooter.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace footertest {
namespace {

namespace demo = schema::demo;
using testperson::clickWithMouse;
using testsupport::MainWindow;

constexpr long long kProduct = demo::kWalkThrough;  // 1 234 567, table products in all five families

struct Cell {
  const char* label;
  const char* text;
};

struct Scenario {
  const char* name;
  std::vector<Sale> sales;
  std::vector<Cell> cells;
};
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

const Scenario kScenarios[] = {
    {"EdgeCases",
     {
         {5, 9234567, "VENDA", 1, 2, 10.0, 6.0},           // a 90 000-family cash sale
         {200, 5234567, "TRANSFERENCIA", 0, 3, 7.0, 7.0},  // a transfer 200 days old
         {10, 1234567, "VENDA", 2, 4, 50.0, 30.0},         // a sale 10 days old
     },
     {
         // The cash sale of a 90 000 code: only in "À VISTA" (and in value and margin).
         {"Label37", "2"}, {"Label80", "2"}, {"Label42", "2"},
         // The sale 10 days old: in all three periods.
         {"Label32", "4"}, {"Label73", "4"}, {"Label28", "4"},
         {"Label53", "4"}, {"Label83", "4"}, {"Label43", "4"},
         // The transfer: in its family's transfer cell only.
         {"Label5", "3"}, {"Label24", "3"}, {"Label4", "0"}, {"Label20", "0"},
         {"Label33", "0"}, {"Label74", "0"}, {"Label38", "0"},
         // Values and margins: the two sales in every period, the transfer in the third.
         {"Label45", "220,00"}, {"Label49", "88,00"}, {"Label55", "40,0"},
         {"Label46", "220,00"}, {"Label50", "88,00"}, {"Label54", "40,0"},
         {"Label47", "241,00"}, {"Label51", "88,00"}, {"Label52", "36,5"},
     }},
    {"NoSaleInThirtyDays",
     {
         {60, 1234567, "VENDA", 1, 5, 20.0, 15.0},
         {45, 6234567, "VENDA", 3, 1, 18.0, 12.0},
         {120, 8234567, "VENDA", 2, 2, 16.0, 10.0},
     },
     {
         {"Label32", "0"}, {"Label45", "0"}, {"Label49", "0"}, {"Label55", "0,0"},
         {"Label73", "5"}, {"Label75", "1"}, {"Label80", "5"}, {"Label83", "6"},
         {"Label46", "118,00"}, {"Label50", "31,00"}, {"Label54", "26,3"},
         {"Label28", "5"}, {"Label39", "1"}, {"Label41", "2"}, {"Label42", "5"}, {"Label43", "8"},
         {"Label47", "150,00"}, {"Label51", "43,00"}, {"Label52", "28,7"},
     }},
};

class FooterCells : public testsupport::StoreTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(FooterCells, ShowTheChosenSalesAfterALoad) {
  replaceSales(stores, stores.mainStorePath(), kProduct, GetParam().sales);
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  for (const Cell& c : GetParam().cells) EXPECT_EQ(win.w().label(c.label).caption(), c.text) << c.label;

  // The chart's months add up to the 366 days' total.
  double months = 0;
  for (const auto& bar : workspace::ChartMain(win.w())->bars()) months += bar.value;
  EXPECT_EQ(quantity(months), win.w().Label43->caption());
  EXPECT_EQ(win.w().AIBVOQ.databaseName(), stores.mainStorePath());
}

INSTANTIATE_TEST_SUITE_P(Sales, FooterCells, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FooterChart, PlacesASaleInTheMonthOfItsDate) {
  const platform::Date today_{2025, 3, 1};
  struct Case {
    platform::Date data;
    int month;
  };
  // 366 days before 1 March 2025 is 29 February 2024: fourteen months, from
  // February 2024 (slot 0) to March 2025 (slot 13).
  const Case cases[] = {{{2024, 2, 29}, 0}, {{2024, 3, 31}, 1}, {{2025, 2, 28}, 12}, {{2025, 3, 1}, 13},
                        {{2024, 1, 31}, -1}, {{2025, 4, 1}, -1}};
  for (const Case& c : cases) EXPECT_EQ(workspace::MonthOfChart(today_, c.data), c.month) << c.data.toShortString();
}

class Footer : public testsupport::StoreTest {};

// The arrival cells after a load and a click on the store's radio button,
// with eDataEntrada set to a date of its own in between.
struct ArrivalCase {
  const char* name;
  long long product;
  bool arrived;
};
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class FooterArrival : public testsupport::StoreTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(FooterArrival, ShowsTheLastArrivalOrSaysThereWasNone) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(GetParam().product);
  auto& w = win.w();
  const platform::Date mark{2001, 2, 3};
  w.eDataEntrada->setDate(mark);
  clickWithMouse(*w.cBravon);
  if (!GetParam().arrived) {
    EXPECT_EQ(w.LblUltimaChegada->caption(), "Não houve lançamentos desse código");
    EXPECT_EQ(w.Label12->caption(), "");
    EXPECT_EQ(w.Label13->caption(), "");
    EXPECT_EQ(w.eDataEntrada->date(), mark);
    return;
  }
  const auto row = stores.queryRow(stores.mainStorePath(),
                                   "select er.data, er.quantidade, er.estoque_anterior, e.fornecedor, e.obs "
                                   "from entradaresumo er join entradas e on e.codpro = er.id "
                                   "and e.data = er.data and e.quant = er.quantidade where er.id = :c",
                                   {{"c", GetParam().product}});
  EXPECT_EQ(w.Label12->caption(), row.asDate("data").toShortString());
  EXPECT_EQ(w.eDataEntrada->date(), row.asDate("data"));
  EXPECT_EQ(w.Label13->caption(), std::to_string(row.asInt("estoque_anterior")));
  EXPECT_EQ(w.Label17->caption(), std::to_string(row.asInt("quantidade")));
  const std::string fornecedor = row.asString("fornecedor");
  EXPECT_EQ(w.LblUltimaChegada->caption(), fornecedor.empty() ? row.asString("obs") : fornecedor);
}

const ArrivalCase kArrivals[] = {
    {"NoArrival", demo::kWithoutStock, false},
    {"WithoutSupplierShowsItsNote", demo::kPaint, true},
    {"FromASupplier", demo::kWalkThrough, true},
};
INSTANTIATE_TEST_SUITE_P(Demo, FooterArrival, ::testing::ValuesIn(kArrivals),
                         [](const auto& info) { return std::string(info.param.name); });

// The unit cost of the last arrival beside its date and quantity, from
// arrival rows written for the test: the arrival of the summary row, not an
// earlier one of the same product.
struct UnitCostCase {
  const char* name;
  testsupport::SqlValue custo;
  const char* shown;
};
void PrintTo(const UnitCostCase& c, std::ostream* os) { *os << c.name; }

class FooterUnitCost : public testsupport::StoreTest, public ::testing::WithParamInterface<UnitCostCase> {};

TEST_P(FooterUnitCost, ShowsTheLastArrivalsUnitCost) {
  const std::string bravon = stores.mainStorePath();
  const platform::Date today_ = platform::Date::today();
  stores.execute(bravon, "delete from entradas where codpro = :c", {{"c", kProduct}});
  stores.execute(bravon, "delete from entradaresumo where id = :c", {{"c", kProduct}});
  const char* const insertInput =
      "insert into entradas (codpro, data, quant, fornecedor, valor_unitario) values (:c, :d, :q, :f, :v)";
  stores.execute(bravon, insertInput,
                 {{"c", kProduct}, {"d", today_.addDays(-40)}, {"q", 7}, {"f", "DISTRIBUIDORA ANTIGA"}, {"v", 99.99}});
  stores.execute(bravon, insertInput,
                 {{"c", kProduct}, {"d", today_.addDays(-6)}, {"q", 12}, {"f", "MOTOPECAS SUL"}, {"v", GetParam().custo}});
  stores.execute(bravon, "insert into entradaresumo (id, data, quantidade, estoque_anterior) values (:c, :d, 12, 3)",
                 {{"c", kProduct}, {"d", today_.addDays(-6)}});

  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  EXPECT_EQ(w.Label12->caption(), today_.addDays(-6).toShortString());
  EXPECT_EQ(w.Label17->caption(), "12");
  EXPECT_EQ(w.lblCustoChegada->caption(), GetParam().shown);

  // Entering the code field empties it with the rest of the footer.
  win.focus("eCodigo");
  EXPECT_EQ(w.lblCustoChegada->caption(), "");
}

const UnitCostCase kUnitCosts[] = {
    {"InCentsWithThousands", 1234.5, "1.234,50"},
    {"RoundedAsShown", 12.345, "12,35"},
    {"NotRecorded", nullptr, ""},
};
INSTANTIATE_TEST_SUITE_P(Arrivals, FooterUnitCost, ::testing::ValuesIn(kUnitCosts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Footer, NoArrivalShowsNoUnitCost) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(demo::kWalkThrough);
  ASSERT_NE(win.w().lblCustoChegada->caption(), "") << "the demo's arrival has a unit cost";
  win.load(demo::kWithoutStock);
  EXPECT_EQ(win.w().LblUltimaChegada->caption(), "Não houve lançamentos desse código");
  EXPECT_EQ(win.w().lblCustoChegada->caption(), "");
}

TEST_F(Footer, TheNoteOfAnArrivalWithoutSupplierIsTheDemosTransfer) {
  // The paint's last arrival came from another store: the note says so.
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(demo::kPaint);
  EXPECT_EQ(win.w().LblUltimaChegada->caption(), "TRANSFERÊNCIA DA LOJA BRAVON");
}

TEST_F(Footer, AnotherStoresRadioShowsItsFiguresAndLeavesTheConnectionWhereItWas) {
  const std::string bravon = stores.mainStorePath();
  const long long tabela = stores.queryInt(bravon, "select count(*) from Tabela");
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  ASSERT_EQ(w.Label84->caption(), "5234567");
  const std::string bravonTotal = w.Label43->caption();

  clickWithMouse(*w.cZandrio);  // KELDANOR
  const StoreFigures keldanor = figuresAt(stores, stores.storePath("KELDANOR"), kProduct);
  EXPECT_EQ(w.Label43->caption(), quantity(keldanor.total366));
  EXPECT_EQ(w.Label47->caption(), money(keldanor.value366));
  EXPECT_EQ(w.Label51->caption(), money(keldanor.margin366));
  EXPECT_NE(w.Label43->caption(), bravonTotal) << "the stores should differ";
  EXPECT_EQ(w.AIBVOQ.databaseName(), bravon);
  EXPECT_TRUE(w.AIBVOQ.connected());
  // The promotion row is emptied, and emptying it wrote nothing.
  EXPECT_EQ(w.Label84->caption(), "");
  EXPECT_FALSE(w.cb50000->checked());
  EXPECT_EQ(w.eVlr50->text(), "0,00");
  EXPECT_EQ(stores.queryInt(bravon, "select count(*) from Tabela"), tabela);
  EXPECT_TRUE(win.dialogs().failures().empty());
}

// The chart shows the grid's sales by month: whatever empties the footer
// (here entering the code field) empties it too.
TEST_F(Footer, TheChartIsEmptiedWithTheGrid) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  auto chartTotal = [&w] {
    double months = 0;
    for (const auto& bar : w.grVendas->bars()) months += bar.value;
    return months;
  };
  ASSERT_GT(chartTotal(), 0);
  win.focus(*w.eCodigo);
  EXPECT_EQ(w.Label43->caption(), "0");
  EXPECT_EQ(chartTotal(), 0);
}

TEST_F(Footer, TotalGeralAddsTheThirteenStoresAndReturnsTheConnection) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  clickWithMouse(*w.cTotal);

  StoreFigures chain;
  for (int i = 0; i < stores::kStoreCount; ++i) {
    const StoreFigures f = figuresAt(stores, stores.storePath(i), kProduct);
    chain.total366 += f.total366;
    chain.value366 += f.value366;
    chain.margin366 += f.margin366;
    chain.stock += f.stock;
  }
  EXPECT_EQ(w.Label43->caption(), quantity(chain.total366));
  EXPECT_EQ(w.Label47->caption(), money(chain.value366));
  EXPECT_EQ(w.Label51->caption(), money(chain.margin366));
  EXPECT_EQ(w.Label15->caption(), quantity(static_cast<double>(chain.stock)));
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
  // The chain's latest arrival (the first store in registry order that
  // has it), with its unit cost.
  platform::Date latest;
  double latestCost = 0;
  for (int i = 0; i < stores::kStoreCount; ++i) {
    const auto row = stores.queryRow(stores.storePath(i),
                                     "select er.data, e.valor_unitario from entradaresumo er join entradas e "
                                     "on e.codpro = er.id and e.data = er.data and e.quant = er.quantidade "
                                     "where er.id = :c",
                                     {{"c", kProduct}});
    if (row.asDate("data") > latest) {
      latest = row.asDate("data");
      latestCost = row.asDouble("valor_unitario");
    }
  }
  EXPECT_EQ(w.Label12->caption(), latest.toShortString());
  EXPECT_EQ(w.lblCustoChegada->caption(), money(latestCost));
}

TEST_F(Footer, BackgroundClickRecomputesThePercentagesOrShowsZeroForAll) {
  replaceSales(stores, stores.mainStorePath(), kProduct,
               {{10, 1234567, "VENDA", 2, 4, 50.0, 30.0}, {100, 1234567, "VENDA", 2, 1, 40.0, 30.0}});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  for (auto* l : {w.Label55, w.Label54, w.Label52}) l->setCaption("?");
  clickWithMouse(*w.Grupo);
  EXPECT_EQ(w.Label55->caption(), "40,0");
  EXPECT_EQ(w.Label54->caption(), "40,0");
  EXPECT_EQ(w.Label52->caption(), "37,5");

  // A period without sales: none of the three can be shown.
  w.Label45->setCaption("0");
  clickWithMouse(*w.Grupo);
  for (auto* l : {w.Label55, w.Label54, w.Label52}) EXPECT_EQ(l->caption(), "0,0");
}

TEST_F(Footer, EnterOnRodapeGeralReloadsTheProductInsteadOfOpeningThePanel) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  win.focus(*w.Button7);
  w.Label43->setCaption("?");
  win.press(ui::Key::Enter);
  EXPECT_EQ(win.focused(), "eData");
  EXPECT_FALSE(w.panCompras->visible());
  EXPECT_EQ(w.Label43->caption(), quantity(figuresAt(stores, stores.mainStorePath(), kProduct).total366));
}

TEST_F(Footer, AFailingStoreDatabaseLeavesTheConnectionWhereItWasAndReportsTheError) {
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  workspace::state().storePaths[1] = (stores.folder() / "missing" / "voq.fdb").string();
  const std::size_t boxes = win.dialogs().shown().size();
  clickWithMouse(*w.cZandrio);
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.mainStorePath());
  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_GT(win.dialogs().shown().size(), boxes) << "the error reaches the error handler";
}

}  // namespace
}  // namespace footertest
