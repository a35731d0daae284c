// prelvanto batch in-process: a dry run changes nothing and tells what a run
// would change; a real run leaves an undo file that --undo puts back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "BatchCommandFixture.h"
#include "Sheets.h"
#include "UndoFileText.h"
#include "cli/Commands.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "support/StoreFixture.h"
#include "workspace/ProcessState.h"

namespace batchtest {
namespace {

// Each test saves a small spreadsheet, passes batch arguments to the command line in-process, and
// judges the result by exit code, by the text left in out and err, and by the database before and
// after. The default sheet prices two products of BRAVON, and a test that needs other rows saves
// its own over the same path. A snapshot from state() taken before a run is compared with one
// taken after it. Undo tests first make a real run to get an undo file, then edit the database,
// the file, the user or the settings before undoing.
class BatchCommandTest : public BatchCommandFixture {
 protected:
  // The base set-up must run as well: it gives the list folder, the fresh process state and the
  // column map that says what A, B, C and F hold.
  void SetUp() override {
    BatchCommandFixture::SetUp();
    sheet = stores.folder() / "lista.xlsx";
    saveXlsx(sheet, {{{"A", num(1234567)}, {"B", txt("BRAVON")}, {"F", num(199.9)}, {"C", num(3)}},
                          {{"A", num(1310011)}, {"B", txt("BRAVON")}, {"F", num(88)}}});
  }
  // Both streams are emptied first, so out and err hold the text of the latest run only; copy what
  // is needed before calling again. The exit codes the tests expect are 0 for success, 1 for a
  // refusal or a stopped import, 2 for wrong usage and 3 for an undo that met conflicts.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), "batch");
    return cli::runCommandLine(args, out, err);
  }
  // Flattens the rows to one "name=value;" string, with a fixed row order so that equal data gives
  // equal text. Nulls are spelt out, which keeps them apart from empty strings. Only two products
  // are covered, along with the whole of N_Promocao: a change to another product's row in Produtos
  // does not show here.
  std::string state() {
    std::string s;
    for (const char* sql : {"select * from Produtos where Codigo in (1234567, 1310011) order by Codigo",
                            "select * from N_Promocao order by Produto"})
      for (const auto& r : stores.query(dbName, sql))
        for (const db::Field& f : r.fields()) s += f.name() + "=" + (f.isNull() ? "null" : f.asString()) + ";";
    return s;
  }
  // A price-setting run of the sheet; its undo file.
  std::string runBatch() {
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. Callers assert that the returned path is not empty instead.
    EXPECT_EQ(run({"--store", "BRAVON", "--sheet", sheet.string(), "--nao-calcular"}), 0) << err.str();
    const std::string texto = out.str();
    const auto startPos = texto.find("\"undoFile\":\"");
    if (startPos == std::string::npos) return "";
    // The marker "undoFile":" is 12 characters long with its quotes, so the path starts 12 past
    // the match and ends before the next quote.
    return texto.substr(startPos + 12, texto.find('"', startPos + 12) - startPos - 12);
  }
  std::ostringstream out, err;
};

// The snapshot must be equal after the run, and the list folder must not even have been created,
// while the output still names the changes to both tables.
TEST_F(BatchCommandTest, ADryRunPrintsWhatWouldChangeAndChangesNothing) {
  const std::string antes = state();
  ASSERT_EQ(run({"--store", "BRAVON", "--sheet", sheet.string(), "--nao-calcular", "--dry-run"}), 0) << err.str();
  const std::string texto = out.str();
  EXPECT_NE(texto.find(R"({"table":"PRODUTOS","key":1234567,"column":"BRAVON2","before":"179.9","after":"199.9"})"),
            std::string::npos)
      << texto;
  EXPECT_NE(texto.find(R"({"table":"N_PROMOCAO","key":1234567,"column":"FLAG1",)"), std::string::npos) << texto;
  EXPECT_NE(texto.find(R"("Codigo":1310011,"CodRef":1310011)"), std::string::npos) << texto;
  EXPECT_NE(texto.find(R"("Bravon2":88,)"), std::string::npos) << texto;
  EXPECT_EQ(state(), antes);
  EXPECT_FALSE(std::filesystem::exists(lists));
}

// The review's prices are read a few rows at a time: every row of a list
// longer than one read shows its own product's prices after the run.
TEST_F(BatchCommandTest, TheReviewShowsEveryRowsOwnPricesAfterTheRun) {
  // The codes go into the sheet in descending order, and row i gets the price 100 + i, from 100 to
  // 110. With a different price on each row, prices shown beside the wrong product would be
  // noticed.
  const auto products = stores.query(
      dbName, "select first 11 Codigo from Produtos where Codigo between 1000000 and 4999999 order by Codigo desc");
  ASSERT_EQ(products.size(), 11u);
  std::vector<Linha> lines;
  for (std::size_t i = 0; i < products.size(); ++i)
    lines.push_back({{"A", num(static_cast<double>(products[i].asInt("CODIGO")))}, {"B", txt("BRAVON")},
                     {"F", num(100.0 + static_cast<double>(i))}});
  saveXlsx(sheet, lines);
  ASSERT_EQ(run({"--store", "BRAVON", "--sheet", sheet.string(), "--nao-calcular"}), 0) << err.str();
  const std::string texto = out.str();
  for (const auto& p : products) {
    const long long code = p.asInt("CODIGO");
    SCOPED_TRACE(code);
    // The comma after the code makes the match exact, so a longer code that begins with the same
    // digits is not taken for it.
    const auto at = texto.find("{\"Codigo\":" + std::to_string(code) + ",");
    ASSERT_NE(at, std::string::npos) << texto;
    // Cut to the one output line, so that another row's price cannot satisfy the check.
    const std::string line = texto.substr(at, texto.find('\n', at) - at);
    char price[64];
    // Fifteen significant digits give a stored 100 as "100" and hide the binary remainder of a
    // decimal price. The expected value is read from the database after the run, not taken from
    // the sheet.
    std::snprintf(price, sizeof price, "%.15g",
                  stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = :c", {{"c", code}}));
    EXPECT_NE(line.find(std::string("\"Bravon2\":") + price + ","), std::string::npos) << line;
  }
}

TEST_F(BatchCommandTest, ARunLeavesAnUndoFileThatPutsEveryRowBack) {
  const std::string antes = state();
  ASSERT_EQ(run({"--store", "BRAVON", "--sheet", sheet.string(), "--nao-calcular"}), 0) << err.str();
  const std::string texto = out.str();
  const auto startPos = texto.find("\"undoFile\":\"");
  ASSERT_NE(startPos, std::string::npos) << texto;
  const std::string filePath = texto.substr(startPos + 12, texto.find('"', startPos + 12) - startPos - 12);
  EXPECT_EQ(std::filesystem::path(filePath).parent_path(), lists);
  EXPECT_NE(state(), antes);
  EXPECT_EQ(stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = 1310011"), 88);

  // Naming ROLDAMIR for a file made at BRAVON is answered as wrong usage, and the written values
  // stay. The next undo, with no store named, restores everything from the file alone.
  EXPECT_EQ(run({"--undo", filePath, "--store", "ROLDAMIR"}), 2);
  EXPECT_NE(state(), antes);
  ASSERT_EQ(run({"--undo", filePath}), 0) << err.str();
  EXPECT_EQ(state(), antes);
}

TEST_F(BatchCommandTest, AnUndoWithConflictsPutsBackTheRestListsThemAndExitsNonZero) {
  const double antes = stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = 1310011");
  const std::string filePath = runBatch();
  ASSERT_FALSE(filePath.empty());
  // Someone else's later edit: the run wrote 199.9 and the column now holds 24.9, so the undo may
  // not overwrite it with the earlier 179.9.
  stores.execute(dbName, "update Produtos set Bravon2 = 24.9 where Codigo = 1234567");

  const std::string depois = state();
  // The dry run of an undo reports the same conflict and the same exit code 3 as the real one, but
  // leaves the database as it is.
  ASSERT_EQ(run({"--undo", filePath, "--dry-run"}), 3) << err.str();
  EXPECT_EQ(state(), depois);
  const std::string conflict =
      R"({"conflict":"PRODUTOS","key":1234567,"column":"BRAVON2","now":"24.9","written":"199.9","before":"179.9"})";
  EXPECT_NE(out.str().find(conflict), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(R"({"putBack":"PRODUTOS","key":1310011,"column":"BRAVON2")"), std::string::npos)
      << out.str();

  ASSERT_EQ(run({"--undo", filePath}), 3) << err.str();
  EXPECT_NE(out.str().find(conflict), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("values were put back"), std::string::npos) << err.str();
  // The conflicting price keeps the later edit, while the other product goes back to its price
  // from before the run.
  EXPECT_EQ(stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = 1234567"), 24.9);
  EXPECT_EQ(stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = 1310011"), antes);
}

TEST_F(BatchCommandTest, AnUndoByAUserWithoutTheRightWritesNothing) {
  const std::string filePath = runBatch();
  ASSERT_FALSE(filePath.empty());
  const std::string depois = state();
  EXPECT_EQ(run({"--undo", filePath, "--user", "VENDEDOR"}), 1);
  EXPECT_NE(err.str().find("PERMISSAO_CALCULO"), std::string::npos) << err.str();
  EXPECT_EQ(state(), depois);

  // A run over a 50 000 table product needs the right of that table too,
  // which COMPRADOR holds not.
  writeText(stores.folder() / "desfazer50.txt",
            resealed(replacedAll(replacedAll(textOf(filePath), "LINHA\t2\t1310011", "LINHA\t2\t5234567"),
                                 "ANTES\t2\t1310011", "ANTES\t2\t5234567")));
  // The altered file is resealed, so its closing line matches and the refusal comes from the
  // missing right to product 5234567's table.
  EXPECT_EQ(run({"--undo", (stores.folder() / "desfazer50.txt").string(), "--user", "COMPRADOR"}), 1);
  EXPECT_NE(err.str().find("PERMISSAO_CALCULO_50000"), std::string::npos) << err.str();
  EXPECT_EQ(state(), depois);
  // The unaltered file passes for the same user, which shows that the table's right alone made the
  // difference.
  ASSERT_EQ(run({"--undo", filePath, "--user", "COMPRADOR"}), 0) << err.str();
  EXPECT_NE(state(), depois);
}

// Rights that cannot be read are rights not held: the undo writes nothing.
TEST_F(BatchCommandTest, AnUndoWhoseRightsCannotBeReadWritesNothing) {
  const std::string filePath = runBatch();
  ASSERT_FALSE(filePath.empty());
  const std::string depois = state();
  // Redirected only after the run, so that the undo alone meets rights it cannot read.
  platform::IniFile(stores.dbconfigPath().string())
      .writeString("DB", "SUPORTE", (stores.folder() / "data" / "sem-suporte.fdb").string());
  EXPECT_EQ(run({"--undo", filePath}), 1);
  EXPECT_NE(err.str().find("the rights could not be read"), std::string::npos) << err.str();
  EXPECT_EQ(state(), depois);
}

// A product of a protected promotion: the window lets only the holders of
// PERMISSAO_CALCULO_PROMOCOES price it, and so does its undo.
TEST_F(BatchCommandTest, AnUndoPricingAProtectedPromotionNeedsItsRight) {
  saveXlsx(sheet, {{{"A", num(schema::demo::kPromotionProtected)}, {"B", txt("BRAVON")}, {"F", num(55.5)}}});
  const std::string filePath = runBatch();
  ASSERT_FALSE(filePath.empty());
  const auto price = [&] {
    return stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = :c",
                              {{"c", schema::demo::kPromotionProtected}});
  };
  // Proves the run really wrote 55.5; otherwise the later comparisons would say nothing about the
  // undo.
  ASSERT_EQ(price(), 55.5);
  EXPECT_EQ(run({"--undo", filePath, "--user", "COMPRADOR"}), 1);
  EXPECT_NE(err.str().find("PERMISSAO_CALCULO_PROMOCOES (list row 1 "), std::string::npos) << err.str();
  EXPECT_EQ(price(), 55.5);
  ASSERT_EQ(run({"--undo", filePath, "--user", "DEMO"}), 0) << err.str();
  EXPECT_NE(price(), 55.5);
}

// The store line or the database line changed, with the closing line made
// to match: the file is refused and neither database is written.
TEST_F(BatchCommandTest, AnUndoFileWhoseStoreOrDatabaseWasChangedIsRefused) {
  const std::string filePath = runBatch();
  ASSERT_FALSE(filePath.empty());
  const std::string depois = state();
  const std::string keldanor = stores.storePath("KELDANOR");
  const std::string otherStore = resealed(replaced(textOf(filePath), "LOJA\tBRAVON", "LOJA\tKELDANOR"));
  const std::string otherDatabase = resealed(replaced(textOf(filePath), "BANCO\t" + dbName, "BANCO\t" + keldanor));
  // If the replacement had found no text to change, the loop below would undo a valid file, so
  // both edits are confirmed first.
  ASSERT_NE(otherStore, textOf(filePath));
  ASSERT_NE(otherDatabase, textOf(filePath));
  // state() reads only the main store, so KELDANOR needs its own before and after text.
  const std::string keldanorBefore =
      stores.queryString(keldanor, "select list(Codigo || ':' || Bravon2) from Produtos where Codigo in (1234567, 1310011)");
  for (const std::string& texto : {otherStore, otherDatabase}) {
    writeText(stores.folder() / "editado.txt", texto);
    EXPECT_EQ(run({"--undo", (stores.folder() / "editado.txt").string()}), 1);
    EXPECT_NE(err.str().find("nada foi desfeito"), std::string::npos) << err.str();
    EXPECT_EQ(state(), depois);
  }
  EXPECT_EQ(stores.queryString(keldanor,
                               "select list(Codigo || ':' || Bravon2) from Produtos where Codigo in (1234567, 1310011)"),
            keldanorBefore);
}

TEST_F(BatchCommandTest, AnImportThatStoppedAtAnErrorIsToldApartFromAnEmptyListAndNotRun) {
  const std::string antes = state();
  struct Case {
    const char* name;
    std::vector<Linha> lines;
    const char* said;
  };
  const Case cases[] = {
      {"partial",
       {{{"A", num(1234567)}, {"B", txt("BRAVON")}, {"F", num(199.9)}},
        {{"A", num(1310011)}, {"B", txt("BRAVON")}, {"C", txt("S")}}},
       "the import stopped at an error; the list holds the row read before it, which was not run: Erro: Na "
       "planilha \"Lista\", coluna C, linha 3"},
      {"nothing read",
       {{{"A", num(1310011)}, {"B", txt("BRAVON")}, {"C", txt("S")}}},
       "the import stopped at an error before any row was read; nothing was run: Erro: Na planilha \"Lista\", "
       "coluna C, linha 2"},
      {"empty", {{{"A", num(1310011)}, {"B", txt("ROLDAMIR")}, {"F", num(3)}}}, "the list is empty: nothing to run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saveXlsx(sheet, c.lines);
    EXPECT_EQ(run({"--store", "BRAVON", "--sheet", sheet.string()}), 1);
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    EXPECT_EQ(state(), antes);
  }
}

// Prices written back as they were, but through the rounding to two
// decimals (37.73 becomes 37.730000000000004), are no change to list.
TEST_F(BatchCommandTest, ADryRunListsOnlyValuesThatChanged) {
  // All six prices start at the value the sheet gives for price 2, so this product has nothing to
  // list. The second product does change.
  stores.execute(dbName, "update Produtos set Bravon1 = 37.73, Bravon2 = 37.73, Bravon3 = 37.73, Bravon4 = 37.73, "
                        "Bravon5 = 37.73, Bravon6 = 37.73 where Codigo = 1310011");
  platform::IniFile((stores.folder() / "config_columns.ini").string()).writeBool("NORMAL", "RegraPrecoCalculo", false);
  saveXlsx(sheet, {{{"A", num(1310011)}, {"B", txt("BRAVON")}, {"F", num(37.73)}},
                        {{"A", num(1234567)}, {"B", txt("BRAVON")}, {"F", num(199.9)}}});
  ASSERT_EQ(run({"--store", "BRAVON", "--sheet", sheet.string(), "--nao-calcular", "--dry-run"}), 0) << err.str();
  std::istringstream lines(out.str());
  int changes = 0;
  for (std::string l; std::getline(lines, l);) {
    // A search from the end limited to position 0 tests whether the line starts with the marker;
    // other output lines are skipped.
    if (l.rfind("{\"table\":", 0) != 0) continue;
    ++changes;
    EXPECT_EQ(l.find("\"key\":1310011"), std::string::npos) << l;
    const auto antes = l.find("\"before\":"), depois = l.find(",\"after\":");
    // Both markers are 9 characters long, and the last 10 also drops the closing brace. For
    // "before":"179.9","after":"199.9"} this compares "179.9" with "199.9", quotes included.
    EXPECT_NE(l.substr(antes + 9, depois - antes - 9), l.substr(depois + 9, l.size() - depois - 10)) << l;
  }
  // Without this, a run that listed no change at all would pass the loop.
  EXPECT_GT(changes, 0) << out.str();
}

// A list that holds a code twice: the undo puts every value back once and
// finds no conflict; a second undo of the same file has nothing to do.
TEST_F(BatchCommandTest, AListWithACodeTwiceIsUndoneOnceAndASecondUndoHasNothingToDo) {
  // The first code is priced at 199.9 and then at 211.1, and the later row stands. The undo has to
  // go back to the value before both rows, not to the 199.9 in between.
  saveXlsx(sheet, {{{"A", num(1234567)}, {"B", txt("BRAVON")}, {"F", num(199.9)}, {"C", num(3)}},
                   {{"A", num(1310011)}, {"B", txt("BRAVON")}, {"F", num(88)}},
                   {{"A", num(1234567)}, {"B", txt("BRAVON")}, {"F", num(211.1)}, {"C", num(4)}}});
  const std::string antes = state();
  const std::string filePath = runBatch();
  ASSERT_FALSE(filePath.empty());
  EXPECT_EQ(stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = 1234567"), 211.1);
  // Rows are counted, not products: three rows for two codes.
  EXPECT_NE(out.str().find("\"rowsRun\":3,\"rowsWritten\":3,\"runEnded\":true"), std::string::npos) << out.str();

  ASSERT_EQ(run({"--undo", filePath}), 0) << err.str() << out.str();
  EXPECT_EQ(out.str().find("\"conflict\""), std::string::npos) << out.str();
  EXPECT_EQ(state(), antes);
  // Values already back at their earlier state count neither as put back nor as conflicts, so the
  // exit code is 0 and not 3.
  ASSERT_EQ(run({"--undo", filePath}), 0) << err.str() << out.str();
  EXPECT_NE(out.str().find("\"putBack\":0,\"conflicts\":0}"), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("nothing to do"), std::string::npos) << err.str();
  EXPECT_EQ(state(), antes);
}

TEST_F(BatchCommandTest, WrongUsageIsRefusedBeforeAnythingOpens) {
  EXPECT_EQ(run({"--store", "BRAVON"}), 2);
  EXPECT_EQ(run({"--store", "NENHUMA", "--sheet", sheet.string()}), 2);
  EXPECT_EQ(run({"--store", "BRAVON", "--list", sheet.string(), "--nao-calcular"}), 2);
  EXPECT_EQ(run({"--undo", "x", "--list", sheet.string()}), 2);
  // Checks the last call only, because each run clears err.
  EXPECT_NE(err.str().find("--undo takes no run options"), std::string::npos);
}

}  // namespace
}  // namespace batchtest
