// The what-if sheet of the command line on a window opened as the host
// opens it: arguments, one store as JSON, the thirteen stores side by side,
// the out-of-rule question answered from the replies.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TestProducts.h"
#include "cli/SheetCommand.h"
#include "platform/IniFile.h"
#include "pricing/TargetMargin.h"
#include "support/MainWindow.h"

namespace pricingtest {
namespace {

// The parser throws std::invalid_argument for every list below. It needs neither a window nor a
// database, so a bad call fails before a store is touched.
TEST(SheetArgumentsTest, WrongArgumentsAreRefusedBeforeAnythingRuns) {
  const std::vector<std::vector<std::string>> wrong{
      {"--store", "ESTROVAL"},                                          // no code
      {"--code", "1234567"},                                            // no store
      {"--store", "ESTROVAL", "--code", "12x"},                         // not a code
      {"--store", "ESTROVAL", "--code", "0"},                           // not above 0
      {"--store", "estroval", "--code", "1234567"},                     // store codes are exact
      {"--store", "ESTROVAL", "--all-stores", "--code", "1234567"},     // both
      {"--store", "ESTROVAL", "--code", "1234567", "--set", "eNF"},     // no =
      {"--store", "ESTROVAL", "--code", "1234567", "--set", "ePromoNumerica=5"},  // writes at once
      {"--store", "ESTROVAL", "--code", "1234567", "--answer", "talvez"},
      {"--store", "ESTROVAL", "--code", "1234567", "--frobnicate"},
      {"--store", "ESTROVAL", "--code", "1234567", "--margin", "vinte"},
      {"--store", "ESTROVAL", "--code", "1234567", "--margin", "100"},  // never reachable
  };
  // The last argument labels the failure; in several lists it is the offending one.
  for (const auto& args : wrong) EXPECT_THROW(cli::parseSheetArguments(args), std::invalid_argument) << args.back();

  // The accepted form: "Não" passes as an answer although "talvez" does not, and the --set pairs
  // keep the order in which they were given, so eNF is at index 1.
  const auto a = cli::parseSheetArguments(
      {"--store", "RDP-1", "--code", "1234567", "--set", "VlCalculado2=20", "--set", "eNF=10", "--answer", "Não"});
  EXPECT_EQ(a.request.store, "RDP-1");
  EXPECT_EQ(a.request.code, 1234567);
  ASSERT_EQ(a.request.sets.size(), 2u);
  EXPECT_EQ(a.request.sets[1], (std::pair<std::string, std::string>{"eNF", "10"}));
  EXPECT_FALSE(a.allStores);
  EXPECT_FALSE(a.request.targetMargin);
  // The margin is read with a decimal comma: "12,5" becomes 12.5. Without --margin the field stays
  // unset, as checked just above.
  EXPECT_EQ(cli::parseSheetArguments({"--store", "RDP-1", "--code", "1", "--margin", "12,5"}).request.targetMargin,
            12.5);
}

// The base fixture supplies stores, through which the tests reach the path of each store's
// database and query it.
class SheetCommandTest : public testsupport::StoreTest {};

// The window is opened without naming a store; KELDANOR comes from the arguments. The figures are
// compared as the texts the fields show, decimal comma and number of decimals included, so
// eValorFabrica must read "118,800" and not "118,80".
TEST_F(SheetCommandTest, OneStorePrintsTheSheetAsJson) {
  insertTestProducts(stores, stores.storePath("KELDANOR"));
  testsupport::MainWindow window(stores, testsupport::opening().lenient());
  const auto args = cli::parseSheetArguments(
      {"--store", "KELDANOR", "--code", std::to_string(kNormal), "--set", "VlCalculado2=200", "--set", "eNF=100",
       "--set", "ePedido=100", "--set", "eIPI_Entrada=10", "--set", "ePIS_Entrada=1", "--set",
       "eCofins_Entrada=5", "--set", "eFrete=2"});
  std::ostringstream out;
  EXPECT_EQ(cli::runSheet(window.w(), args, window.dialogs(), out), 0);
  const std::string json = out.str();
  // The figures of the KELDANOR case of the rule-set table.
  for (const char* part : {"\"store\":\"KELDANOR\"", "\"ruleSet\":\"CalcularKeldanor\"",
                           "\"product\":\"FAROL LED TESTE ACME\"", "\"eValorFabrica\":\"118,800\"",
                           "\"eICMS_Saida\":\"9,00\"", "\"eCusto\":\"170,80\"", "\"eFilial\":\"127,80\"",
                           "\"eLucro\":\"14,60\"", "\"VlCalculado4\":\"210,00\"", "\"dialogs\":[]"})
    EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
  // Nothing was saved.
  EXPECT_EQ(stores.queryInt(stores.storePath("KELDANOR"), "select count(*) from Calculo where Codigo = " +
                                                              std::to_string(kNormal)),
            0);
}

// --margin gives the price the window's "Margem desejada" gives.
TEST_F(SheetCommandTest, AWantedMarginPricesAsTheWindowDoes) {
  // The expected price is not written down but taken from a first window, where the fields are
  // filled by hand and the margin is applied directly. That window is closed by the inner block
  // before the second one opens, and only the price text is carried over.
  insertTestProducts(stores, stores.storePath("KELDANOR"));
  std::string price;
  {
    testsupport::MainWindow window(stores, testsupport::opening().at("KELDANOR").lenient());
    window.load(kNormal);
    // Same fields, values and order as the --set arguments further down; the two runs are
    // comparable only while they match.
    window.fill("eNF", "100");
    window.fill("ePedido", "100");
    // Stops the test when the search fails, since the price read next would then be no result of
    // it.
    ASSERT_EQ(pricing::applyTargetMargin(window.w(), 15).outcome, pricing::MarginSearch::Outcome::Found);
    price = window.text("VlCalculado2");
  }
  testsupport::MainWindow window(stores, testsupport::opening().lenient());
  std::ostringstream out;
  const auto args = cli::parseSheetArguments({"--store", "KELDANOR", "--code", std::to_string(kNormal), "--set",
                                              "eNF=100", "--set", "ePedido=100", "--margin", "15"});
  EXPECT_EQ(cli::runSheet(window.w(), args, window.dialogs(), out), 0);
  EXPECT_NE(out.str().find("\"VlCalculado2\":\"" + price + "\""), std::string::npos) << price << " in " << out.str();
  EXPECT_NE(out.str().find("\"targetMargin\":{\"outcome\":\"found\"}"), std::string::npos);

  // 99 gets past the parser, which refuses 100, but no price reaches it with these inputs. The
  // outcome is still written to the output, and the exit code becomes 1.
  std::ostringstream unreachable;
  const auto tooHigh = cli::parseSheetArguments({"--store", "KELDANOR", "--code", std::to_string(kNormal),
                                                 "--set", "eNF=100", "--margin", "99"});
  EXPECT_EQ(cli::runSheet(window.w(), tooHigh, window.dialogs(), unreachable), 1);
  EXPECT_NE(unreachable.str().find("\"outcome\":\"unreachable\""), std::string::npos);
}

// Calls runWhatIf directly, so the recorded message boxes can be inspected as values instead of
// being searched for in JSON. With the answer "no" the typed 95 does not stay: VlCalculado2 ends
// at 93,93.
TEST_F(SheetCommandTest, OutOfRuleQuestionIsAnsweredFromTheReplies) {
  insertTestProducts(stores, stores.mainStorePath());
  testsupport::MainWindow window(stores, testsupport::opening().lenient());
  const auto args = cli::parseSheetArguments(
      {"--store", "BRAVON", "--code", std::to_string(kTable70), "--set", "VlCalculado2=95", "--answer", "no"});
  const pricing::WhatIfSheet sheet = pricing::runWhatIf(window.w(), args.request, window.dialogs());
  EXPECT_EQ(sheet.field("VlCalculado1"), "93,00");
  EXPECT_EQ(sheet.field("VlCalculado2"), "93,93");
  // back() is undefined on an empty vector, so the test must stop here if no box was recorded.
  ASSERT_FALSE(sheet.boxes.empty());
  EXPECT_EQ(sheet.boxes.back().text, "Valor fora da regra, deseja continuar?");
  EXPECT_EQ(sheet.boxes.back().answer, "no");
}

// Every store gets the same products, so differences between the columns come from the stores' own
// rules and not from the data. The output is then read as a table: a title line, a header line and
// one line per row.
TEST_F(SheetCommandTest, AllStoresPrintsOneColumnPerStore) {
  for (int i = 0; i < 13; ++i) insertTestProducts(stores, stores.storePath(i));
  testsupport::MainWindow window(stores, testsupport::opening().lenient());
  const auto args = cli::parseSheetArguments({"--all-stores", "--code", std::to_string(kNormal), "--set",
                                                  "eNF=100", "--set", "ePedido=100", "--set", "VlCalculado2=200"});
  std::ostringstream out;
  EXPECT_EQ(cli::runSheet(window.w(), args, window.dialogs(), out), 0);
  std::istringstream table(out.str());
  std::string title, header, line;
  std::getline(table, title);
  std::getline(table, header);
  EXPECT_EQ(title, std::to_string(kNormal) + "  FAROL LED TESTE ACME");
  // Splitting on blanks works because no store code contains one. The comparison also fixes the
  // order of the columns, not just their presence.
  std::istringstream stores13(header);
  std::vector<std::string> columns;
  for (std::string s; stores13 >> s;) columns.push_back(s);
  EXPECT_EQ(columns, (std::vector<std::string>{"BRAVON", "KELDANOR", "DUNAVERA", "TABRELIO", "ESTROVAL", "ARVEL",
                                               "ROLDAMIR", "RD-ESTROVA", "RD-QUIRO", "RDP-1", "RDQ-1", "VANTORIL",
                                               "OSTRELA"}));
  int rows = 0;
  // Rows are counted before the label is tested, so the skipped ones count too. rfind with
  // position 0 is a test for the start of the line.
  while (std::getline(table, line)) {
    ++rows;
    if (line.rfind("ICMS %", 0) != 0) continue;
    // Each store's own rate for a line "O" product with CST 00.
    std::istringstream cells(line.substr(std::string("ICMS %").size()));
    // The rates stand in the order of the header: 6,10 belongs to BRAVON, 9,00 to KELDANOR, and so
    // on to 7,30 for OSTRELA.
    std::vector<std::string> rates;
    for (std::string r; cells >> r;) rates.push_back(r);
    EXPECT_EQ(rates, (std::vector<std::string>{"6,10", "9,00", "0,00", "0,00", "4,00", "19,00", "10,70", "10,70",
                                               "10,70", "9,50", "10,70", "0,00", "7,30"}));
  }
  // 1 + 8 × 2 + 3 + 6 = 26: every rate has a row of its own and so has its amount.
  EXPECT_EQ(rows, 26);  // factory value, 8 rates and amounts, cost, branch, margin, six prices
}

// One window serves both stores in turn. The product exists at KELDANOR only, so the run for
// BRAVON must come back with an empty product name and not with the one still held from the run
// before.
TEST_F(SheetCommandTest, ProductMissingAtTheStoreIsReportedAsNotFound) {
  insertTestProducts(stores, stores.storePath("KELDANOR"));
  testsupport::MainWindow window(stores, testsupport::opening().lenient());
  // Loaded at KELDANOR first, so the window held it before.
  const auto there = cli::parseSheetArguments({"--store", "KELDANOR", "--code", std::to_string(kNormal)});
  std::ostringstream out;
  EXPECT_EQ(cli::runSheet(window.w(), there, window.dialogs(), out), 0);
  const auto missing = cli::parseSheetArguments({"--store", "BRAVON", "--code", std::to_string(kNormal)});
  const pricing::WhatIfSheet sheet = pricing::runWhatIf(window.w(), missing.request, window.dialogs());
  EXPECT_FALSE(sheet.found);
  EXPECT_EQ(sheet.product, "");
  ASSERT_FALSE(sheet.boxes.empty());
  EXPECT_EQ(sheet.boxes.back().text, "Código não encontrado");
  EXPECT_NE(pricing::toJson(sheet).find("\"found\":false"), std::string::npos);
  std::ostringstream again;
  // The same request through the command: a product that is not found makes the exit code 1.
  EXPECT_EQ(cli::runSheet(window.w(), missing, window.dialogs(), again), 1);
}

// KELDANOR's entry names a file that is no database: its column shows the
// error, never another store's product, and the command fails.
TEST_F(SheetCommandTest, AStoreWhoseDatabaseCannotBeReadShowsTheErrorInItsColumn) {
  insertTestProducts(stores, stores.mainStorePath());
  const std::filesystem::path notADatabase = stores.folder() / "not-a-database.fdb";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // path is used.
  std::ofstream(notADatabase) << "this is not a database";
  // The entry must be changed before the window is opened, so that the window never works with
  // KELDANOR's real database.
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", "KELDANOR", notADatabase.string());
  testsupport::MainWindow window(stores, testsupport::opening().lenient());
  // BRAVON comes before KELDANOR in the store order, so the window holds BRAVON's product when
  // KELDANOR fails. That is the situation in which a stale product could slip into the wrong
  // column.
  const auto json = cli::parseSheetArguments({"--all-stores", "--code", std::to_string(kNormal), "--json"});
  std::ostringstream out, err;
  EXPECT_EQ(cli::runSheet(window.w(), json, window.dialogs(), out, &err), 1);
  const std::string text = out.str();
  const auto keldanor = text.find("{\"store\":\"KELDANOR\"");
  ASSERT_NE(keldanor, std::string::npos) << text;
  // With --json each store's sheet takes one line, so cutting at the next line break isolates a
  // column. On a last line without a break, find gives npos and substr simply stops at the end of
  // the text.
  const std::string column = text.substr(keldanor, text.find('\n', keldanor) - keldanor);
  EXPECT_NE(column.find("\"found\":false,\"error\":"), std::string::npos) << column;
  EXPECT_EQ(column.find("FAROL"), std::string::npos) << "BRAVON's product in KELDANOR's column: " << column;
  EXPECT_NE(column.find("\"VlCalculado2\":\"\""), std::string::npos) << "its fields empty: " << column;
  EXPECT_NE(err.str().find("prelvanto sheet: KELDANOR: "), std::string::npos) << err.str();
  // BRAVON's column is BRAVON's own.
  const auto bravon = text.find("{\"store\":\"BRAVON\"");
  // If BRAVON were missing, substr would throw std::out_of_range and the test would fail that way.
  EXPECT_NE(text.substr(bravon, text.find('\n', bravon) - bravon).find("\"found\":true"), std::string::npos);

  // The same failure in the side-by-side form: the error appears in a row of its own that starts
  // with "Erro", and the exit code is 1 even though no error stream is passed.
  const auto table = cli::parseSheetArguments({"--all-stores", "--code", std::to_string(kNormal)});
  std::ostringstream side;
  EXPECT_EQ(cli::runSheet(window.w(), table, window.dialogs(), side), 1);
  EXPECT_NE(side.str().find("\nErro "), std::string::npos) << side.str();
}

}  // namespace
}  // namespace pricingtest
