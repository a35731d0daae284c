// The "Histórico" window: a product loaded at a store, F9 or the button
// opens it, and it lists exactly that product's calculations at that store,
// newest first, with the values of the one the store kept; the rule that
// puts the Calculo row on its log line; nothing written.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "schema/DemoCatalogue.h"
#include "support/HistoryRows.h"
#include "support/MainWindow.h"
#include "workspace/CalculationHistory.h"
#include "workspace/TFormHistorico.h"

namespace workspacetest {
namespace {

namespace demo = schema::demo;
using platform::Date;
using platform::DateTime;
using workspace::CalculationEntry;
using workspace::CalculationValues;

using History = testsupport::StoreTest;

// Tests the history in two ways: through the main window on rows written to the store databases,
// and through mergeCalculationHistory on lists built in memory. In the window tests
// readNextHistory has to be called before the key that opens the window, because its handler reads
// and closes the form during that key press. The handler copies what it sees into an Opened value,
// and the test compares that copy afterwards. The merge cases give a log, newest first, and one
// saved calculation, and say which result rows must carry its values.
const std::vector<std::string> kColumns = {"DataHora", "Usuario", "NotaFiscal", "Pedido", "IPI", "Frete",
                                           "ICMS", "ValorFabrica", "Custo", "AVista", "Dias30", "Dias3060",
                                           "Dias306090", "Balcao1", "Balcao2", "Lucro"};

// Every row of the window's grid, each as its cells in kColumns' order.
std::vector<std::vector<std::string>> gridRows(const workspace::TFormHistorico& mainWindow) {
  // A grid without a source gives no rows, so the loop condition tests the pointer before each
  // rowCount().
  std::vector<std::vector<std::string>> rows;
  const ui::GridSource* source = mainWindow.grCalculos->source();
  for (int r = 0; source && r < source->rowCount(); ++r) {
    std::vector<std::string> cells;
    for (const std::string& c : kColumns) cells.push_back(mainWindow.grCalculos->cellText(r, c));
    rows.push_back(cells);
  }
  return rows;
}

// A copy of what the window showed, which stays valid after the form has closed. If no history
// window came up, opened stays false and the rest keeps its defaults, so tests assert opened
// first.
struct Opened {
  bool opened = false;
  std::string produto, loja;
  bool notice = false;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> labels;
  std::vector<ui::LineChart::Series> series;
  bool escCloses = false;
  std::string connection;  // the main window's database while it is open
};

// The next modal window is read (and closed with Esc).
void readNextHistory(testsupport::MainWindow& win, Opened& seen) {
  // The handler keeps references to the window and to seen, so both must outlive the key press
  // that triggers it.
  win.onModal([&seen, &win](ui::Form& f) {
    auto* mainWindow = dynamic_cast<workspace::TFormHistorico*>(&f);
    // Another kind of form is left alone, and the test then fails on opened.
    if (!mainWindow) return;
    seen.opened = true;
    seen.connection = win.w().AIBVOQ.databaseName();
    seen.produto = mainWindow->lblProduto->caption();
    seen.loja = mainWindow->lblLoja->caption();
    seen.notice = mainWindow->lblAviso->visible();
    seen.rows = gridRows(*mainWindow);
    seen.labels = mainWindow->grCustoPreco->labels();
    seen.series = mainWindow->grCustoPreco->series();
    // Escape is pressed last, after everything has been copied; the modal result read next tells
    // whether it cancelled the form.
    ui::runEvent([&] { f.pressKey(ui::Key::Escape); });
    seen.escCloses = f.modalResult() == ui::modal::Cancel;
  });
}

TEST_F(History, ListsExactlyTheProductsCalculationsAtTheWindowsStoreNewestFirst) {
  const std::string estroval = stores.storePath("ESTROVAL");
  testsupport::writeHistoryRows(stores, estroval, demo::kWalkThrough);
  // Other codes at the same store, and the same code at another store.
  const long long tabela = schema::tableProductCode(5000000, demo::kWalkThrough);
  const char* const log = "insert into log_calculo (codigo, usuario, data_hora) values (:c, :u, :t)";
  // These two lines are newer than ESTROVAL's latest own row of 10/03/2026, so a query that forgot
  // the product code would list them at the top.
  stores.execute(estroval, log, {{"c", tabela}, {"u", "MARIA"}, {"t", DateTime{Date{2026, 3, 12}, 8, 0, 0, 0}}});
  stores.execute(estroval, log, {{"c", demo::kTyre}, {"u", "PEDRO"}, {"t", DateTime{Date{2026, 4, 1}, 8, 0, 0, 0}}});
  testsupport::writeHistoryRows(stores, stores.mainStorePath(), demo::kWalkThrough);
  stores.execute(stores.mainStorePath(), log,
                 {{"c", demo::kWalkThrough}, {"u", "BRAVON"}, {"t", DateTime{Date{2026, 5, 1}, 8, 0, 0, 0}}});
  // The main store's record gets the values 1 and 2, which differ from ESTROVAL's, so values read
  // from the wrong store would show up in the row and in the chart.
  stores.execute(stores.mainStorePath(), "update Calculo set Custo_Saida = 1, Vlr_30dd = 2 where Codigo = :c",
                 {{"c", demo::kWalkThrough}});
  const char* const contagem = "select count(*) from log_calculo";
  // Counted after the test's own inserts and before the window exists, so any line the window
  // added would change the number.
  const long long lines = stores.queryInt(estroval, contagem);

  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables().lenient());
  win.load(demo::kWalkThrough);
  Opened seen;
  readNextHistory(win, seen);
  win.press(ui::Key::F9);

  ASSERT_TRUE(seen.opened);
  EXPECT_EQ(win.modalForms(), std::vector<std::string>{"FormHistorico"});
  EXPECT_EQ(seen.produto, "1234567 - " + win.w().lblProduto->caption());
  EXPECT_EQ(seen.loja, "Loja: ESTROVAL");
  // Sixteen columns less the date and the user leave fourteen blank cells for a calculation whose
  // values are not kept.
  const std::vector<std::string> none(14, "");
  auto withoutValues = [&](std::string when, std::string user) {
    std::vector<std::string> row{std::move(when), std::move(user)};
    row.insert(row.end(), none.begin(), none.end());
    return row;
  };
  const std::vector<std::vector<std::string>> expected = {
      {"10/03/2026 14:05:31", "MARIA", "1.520,40", "1.480,00", "10,00", "2,50", "12,00", "1.665,50", "1.890,25",
       "2.350,10", "2.450,50", "2.500,75", "2.550,00", "2.695,55", "2.744,56", "22,86"},
      withoutValues("20/01/2026 09:00:00", "JOAO"),
      withoutValues("02/11/2025 16:30:00", "MARIA"),
  };
  EXPECT_EQ(seen.rows, expected);
  EXPECT_TRUE(seen.notice) << "the note says why the older rows have no values";
  // Only a row with values becomes a chart point: three rows are listed, but there is one label,
  // with one point in each series. The points 1890.25 and 2450.5 are the Custo and Dias30 cells of
  // that row.
  EXPECT_EQ(seen.labels, std::vector<std::string>{"10/03/2026"});
  const std::vector<ui::LineChart::Series> series = {{"Custo", {1890.25}}, {"30 dias", {2450.5}}};
  EXPECT_EQ(seen.series, series);
  EXPECT_TRUE(seen.escCloses);
  EXPECT_EQ(seen.connection, estroval);

  // Read only: nothing logged, the record unchanged, the connection where it was.
  EXPECT_EQ(stores.queryInt(estroval, contagem), lines);
  EXPECT_DOUBLE_EQ(
      stores.queryDouble(estroval, "select Vlr_30dd from Calculo where Codigo = :c", {{"c", demo::kWalkThrough}}),
      2450.5);
  EXPECT_EQ(win.w().AIBVOQ.databaseName(), estroval);
}

TEST_F(History, ReadsTheWindowsStoreWhereverTheConnectionIs) {
  const std::string estroval = stores.storePath("ESTROVAL");
  testsupport::writeHistoryRows(stores, estroval, demo::kWalkThrough);
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables().lenient());
  win.load(demo::kWalkThrough);
  // The connection left on the main store, as a routine that failed to come
  // back would leave it.
  win.w().AIBVOQ.disconnect();
  // The database name is changed while disconnected, and the new connection then opens the main
  // store although the window still shows ESTROVAL.
  win.w().AIBVOQ.setDatabaseName(stores.mainStorePath());
  win.w().AIBVOQ.connect();
  Opened seen;
  readNextHistory(win, seen);
  // This test takes the button's way in; the one above uses F9.
  win.focus("btHistorico");
  win.press(ui::Key::Enter);
  ASSERT_TRUE(seen.opened);
  ASSERT_EQ(seen.rows.size(), 3u) << "ESTROVAL's rows, not the main store's";
  EXPECT_EQ(seen.rows[0][0], "10/03/2026 14:05:31");
  EXPECT_EQ(seen.rows[0][9], "2.350,10");
  EXPECT_EQ(seen.rows[1][1], "JOAO");
  EXPECT_EQ(seen.loja, "Loja: ESTROVAL");
  // Captured while the window was open, so the rows had been read from ESTROVAL and the connection
  // put back before the user could see them.
  EXPECT_EQ(seen.connection, stores.mainStorePath()) << "the connection went back where it was";
}

TEST_F(History, WithoutALoadedProductTheButtonSaysSo) {
  testsupport::MainWindow win(stores, testsupport::opening().at("ESTROVAL"));
  // The answer is queued before the key press, since the message box appears during it.
  win.dialogs().queue(ui::Reply::parse("ok"));
  win.press(ui::Key::F9);
  EXPECT_EQ(win.boxesSinceLastLook(), std::vector<std::string>{"Carregue um produto antes do histórico."});
  EXPECT_TRUE(win.modalForms().empty());
}

// The rule that puts the Calculo row's values on its log line.
struct MergeCase {
  const char* name;
  std::vector<CalculationEntry> log;  // newest first
  DateTime saved;
  const char* savedBy;
  std::vector<int> withValues;  // rows (of the result) that carry the values
  // Equals the log's size when the values land on an existing line, and is one more when the saved
  // record needs a row of its own.
  std::size_t rows;
};
// googletest finds this by argument lookup and prints the case's name in a failure instead of the
// bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

DateTime at(int year, int month, int day, int hour, int minute, int second) {
  return DateTime{Date{year, month, day}, hour, minute, second, 0};
}

// In the first case the saved time is 14:05:30, and the line one second later wins over those
// about four and five hours away. In the second, JOAO's line has the exact time but the wrong
// user, and "maria" matches "MARIA", so capitals do not count. In the third, both lines lie just
// outside the saved day, so the record gets its own row between them, at index 1. With an empty
// log that row is the only one.
const MergeCase kMerges[] = {
    {"TheUsersLineOfThatDayNearestInTime",
     {{at(2026, 3, 10, 18, 0, 0), "MARIA", {}}, {at(2026, 3, 10, 14, 5, 31), "MARIA", {}},
      {at(2026, 3, 10, 9, 0, 0), "MARIA", {}}},
     at(2026, 3, 10, 14, 5, 30), "MARIA", {1}, 3},
    {"NotAnotherUsersLineNearerInTime",
     {{at(2026, 3, 10, 14, 5, 30), "JOAO", {}}, {at(2026, 3, 10, 11, 0, 0), "maria", {}}},
     at(2026, 3, 10, 14, 5, 30), "MARIA", {1}, 2},
    {"NotTheUsersLineOfAnotherDay",
     {{at(2026, 3, 11, 0, 0, 1), "MARIA", {}}, {at(2026, 3, 9, 23, 59, 59), "MARIA", {}}},
     at(2026, 3, 10, 12, 0, 0), "MARIA", {1}, 3},
    {"WithoutALogTheRecordStandsAlone", {}, at(2026, 3, 10, 12, 0, 0), "MARIA", {0}, 1},
};

class HistoryMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(HistoryMerge, PutsTheValuesOnTheirOwnLine) {
  const MergeCase& c = GetParam();
  CalculationValues values;
  // One field is enough, because the test only asks whether a row has values, not which.
  values.custo = 10;
  const auto merged = workspace::mergeCalculationHistory(
      c.log, workspace::SavedCalculation{c.saved, c.savedBy, values});
  ASSERT_EQ(merged.size(), c.rows);
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const bool expected = std::find(c.withValues.begin(), c.withValues.end(), static_cast<int>(i)) != c.withValues.end();
    EXPECT_EQ(merged[i].values.has_value(), expected) << "row " << i;
    if (i > 0) {
      // Equal times are allowed; only a later row that is newer breaks the order.
      EXPECT_GE(merged[i - 1].when, merged[i].when) << "newest first";
    }
  }
}

// The case names become part of the test names, so they must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, HistoryMerge, ::testing::ValuesIn(kMerges),
                         [](const auto& info) { return std::string(info.param.name); });

// A product that was never saved still shows its log: the list comes back equal to the one passed
// in.
TEST(HistoryMergeWithoutRecord, LeavesEveryLineWithoutValues) {
  const std::vector<CalculationEntry> log = {{at(2026, 3, 10, 9, 0, 0), "MARIA", {}}};
  EXPECT_EQ(workspace::mergeCalculationHistory(log, std::nullopt), log);
}

}  // namespace
}  // namespace workspacetest
