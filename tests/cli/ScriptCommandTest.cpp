// `prelvanto script` on the demo databases: the plug-in opened as the host
// opens it and driven line by line.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Commands.h"
#include "platform/IniFile.h"
#include "stores/StoreRegistry.h"
#include "support/HistoryRows.h"
#include "support/StoreFixture.h"

namespace {

// What one run leaves behind. The two streams stay apart so a test can tell dumps and dialogs,
// which go to out, from the reasons for a failure, which go to err.
struct ScriptRun {
  std::string out, err;
  int exit = 0;
};

class ScriptCommand : public testsupport::StoreTest {
 protected:
  // Runs the command in this process through cli::runCommandLine, so no shell quoting touches the
  // script's text and the tests can read both streams. Each call overwrites the same script.txt in
  // the fixture's folder.
  ScriptRun script(const std::string& text, const std::string& user = "DEMO") {
    const auto file = stores.folder() / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. A named one would still be open, perhaps with the text in its buffer, when the command
    // reads the script.
    std::ofstream(file) << text;
    std::ostringstream out, err;
    const int code = cli::runCommandLine({"script", file.string(), "--user", user}, out, err);
    return {out.str(), err.str(), code};
  }
};

TEST_F(ScriptCommand, DumpShowsTheOpenedWindow) {
  const ScriptRun r = script("dump eLojas eCodigo btGravar\n");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // rfind from position 0 can only match at the very start, so this is a prefix test: nothing, not
  // even a dialog line, may come before the dump.
  EXPECT_EQ(r.out.rfind(R"j({"window":"FormPrincipal","caption":"Prelvanto","focused":"eCodigo","controls":{)j", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find(R"j("selected":"BRAVON")j"), std::string::npos) << r.out;
  // Before a product is loaded the save button is shown but disabled; for a user without the
  // right, tested below, it is not visible either.
  EXPECT_NE(r.out.find(R"j("btGravar":{"kind":"Button","caption":"&Gravar (F5)","enabled":false,"visible":true)j"),
            std::string::npos)
      << r.out;
}

TEST_F(ScriptCommand, PicksAStoreAndLoadsAProductFromItsDatabase) {
  const std::string estroval = stores.storePath("ESTROVAL");
  // Code and name are asked of ESTROVAL's own database, so the expected label follows the demo
  // data instead of a fixed text.
  const long long codigo =
      stores.queryInt(estroval, "select min(Codigo) from Produtos where Codigo between 1000000 and 4999999");
  const std::string nome =
      stores.queryString(estroval, "select trim(Nome) from Produtos where Codigo = :c", {{"c", codigo}});
  const ScriptRun r = script("select eLojas ESTROVAL\ntype eCodigo " + std::to_string(codigo) +
                       "\nkey Enter\ndump lblProduto eLojas\n");
  EXPECT_EQ(r.exit, 0) << r.err;
  // The pattern has no closing quote after the name, because the caption may go on after it.
  EXPECT_NE(r.out.find(R"j("lblProduto":{"kind":"Label","caption":")j" + nome), std::string::npos) << r.out;
  // Enter in the code field loads the product and moves the focus on to eData.
  EXPECT_NE(r.out.find(R"j("focused":"eData")j"), std::string::npos) << r.out;
}

TEST_F(ScriptCommand, AUserWithoutTheRightCannotClickSave) {
  const ScriptRun r = script("dump btGravar\nclick btGravar\n", "VISITANTE");
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find(R"j("btGravar":{"kind":"Button","caption":"&Gravar (F5)","enabled":false,"visible":false)j"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("line 2: btGravar is not visible"), std::string::npos) << r.err;
}

TEST_F(ScriptCommand, AStoreThatFailsToConnectReachesTheErrorHandler) {
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", "KELDANOR", "");
  const ScriptRun r = script("select eLojas KELDANOR\ndump eLojas\n");
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find(R"j({"dialog":"message box","caption":"","text":")j"), std::string::npos) << r.out;
  // The box is answered "ok" without an answer line in the script, yet the run still ends with 1:
  // an error that reached the handler counts as a failure even when its box was dismissed.
  EXPECT_NE(r.out.find(R"j(Administrador do Sistema","icon":"information","buttons":["ok"],"answer":"ok"})j"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("line 1: an error reached the error handler: "), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(stores.folder() / "VOQError.log"));
}

TEST_F(ScriptCommand, AWrongDatabaseLeavesNoWindowAndFails) {
  // BRAVON is the store the window opens on, so a missing file there stops the opening itself,
  // before any script line can run.
  platform::IniFile(stores.dbconfigPath().string())
      .writeString("DB", "BRAVON", (stores.folder() / "missing.fdb").string());
  const ScriptRun r = script("dump\n");
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find(R"j({"dialog":"message box")j"), std::string::npos) << "the client's error in its box";
  EXPECT_NE(r.err.find("the plug-in's window did not open"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(stores.folder() / "VOQError.log")) << "the failure is logged";
}

TEST_F(ScriptCommand, WithoutDbconfigItAsksForTheDemoSetUp) {
  std::filesystem::remove(stores.dbconfigPath());
  const ScriptRun r = script("dump\n");
  // A missing set-up gives 2, like the wrong arguments in the CommandLine test below; 1 is for a
  // script that started and failed.
  EXPECT_EQ(r.exit, 2);
  EXPECT_NE(r.err.find("run prelvanto demo-setup first"), std::string::npos) << r.err;
}

// The 366-day total of the footer in a dump line ("1.234" read as 1234).
long long totalOf366Days(const std::string& dumpLine) {
  // The key ends with the caption's opening quote, so the loop below starts at the first character
  // of the figure and stops at the closing quote.
  const std::string key = R"j("Label43":{"kind":"Label","caption":")j";
  const std::size_t at = dumpLine.find(key);
  // A line without Label43 gives -1 instead of throwing. A caption without digits makes std::stoll
  // throw, which gtest reports as a failure.
  if (at == std::string::npos) return -1;
  std::string digits;
  for (std::size_t i = at + key.size(); i < dumpLine.size() && dumpLine[i] != '"'; ++i)
    if (dumpLine[i] != '.') digits += dumpLine[i];
  return std::stoll(digits);
}

TEST_F(ScriptCommand, ClickReachesEveryStoresFooterAndTheChainsTotal) {
  // As a person does with the mouse: each store's radio button, then
  // "TOTAL GERAL", whose figures are the chain's.
  std::string text = "select eLojas ESTROVAL\ntype eCodigo 1104052\nkey Enter\n";
  // Each store adds one click and one dump, so the dumps come out in the order of kStores and can
  // be matched to it by index.
  for (const stores::Store& loja : stores::kStores)
    text += "click " + std::string(loja.radio) + "\ndump " + std::string(loja.radio) + " Label43\n";
  text += "click cTotal\ndump cTotal Label43 Label53 Label83 Label45 Label46 Label47\n";
  const ScriptRun r = script(text);
  ASSERT_EQ(r.exit, 0) << r.err;
  std::vector<std::string> dumps;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(R"j({"window":"FormPrincipal")j", 0) == 0) dumps.push_back(line);
  // An ASSERT, because the loop below indexes dumps by store and back() needs at least one
  // element. The extra line is the one for cTotal.
  ASSERT_EQ(dumps.size(), stores::kStores.size() + 1) << r.out;
  long long sum = 0;
  for (std::size_t i = 0; i < stores::kStores.size(); ++i) {
    // Each of these dumps names one radio button and one label, so the checked control is the
    // store just clicked.
    EXPECT_NE(dumps[i].find(R"j(,"checked":true)j"), std::string::npos) << dumps[i];
    sum += totalOf366Days(dumps[i]);
  }
  EXPECT_NE(dumps.back().find(R"j("cTotal":{"kind":"RadioButton","caption":"TOTAL GERAL","checked":true)j"),
            std::string::npos)
      << dumps.back();
  // Without this, the comparison below would also pass if every footer were zero, or if Label43
  // were missing and each store added -1.
  EXPECT_GT(sum, 0);
  EXPECT_EQ(totalOf366Days(dumps.back()), sum);
}

TEST_F(ScriptCommand, FNineOpensTheHistoryOfTheLoadedProductAndEscClosesIt) {
  testsupport::writeHistoryRows(stores, stores.mainStorePath(), 1234567);
  // The first F9 comes before any product is loaded and only brings up a box. The second opens the
  // history, and from there the keys and the dump go to that window until Esc.
  const ScriptRun r = script(
      "key F9\ntype eCodigo 1234567\nkey Enter\nkey F9\ndump lblLoja grCalculos grCustoPreco\nkey Esc\ndump eData\n");
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.out.find(R"j("text":"Carregue um produto antes do histórico.","icon":"information")j"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(R"j({"window":"FormHistorico","caption":"Histórico")j"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"j("lblLoja":{"kind":"Label","caption":"Loja: BRAVON")j"), std::string::npos) << r.out;
  // Rows run from newest to oldest, with day before month. A calculation without figures shows
  // empty cells, not zeros.
  EXPECT_NE(r.out.find(R"j("rows":[["10/03/2026 14:05:31","MARIA","","1.520,40","1.480,00","10,00","2,50","12,00",)j"
                       R"j("1.665,50","1.890,25","2.350,10","2.450,50","2.500,75","2.550,00","2.695,55","2.744,56",)j"
                       R"j("22,86"],["20/01/2026 09:00:00","JOAO","","","","","","","","","","","","","","",""],)j"
                       R"j(["02/11/2025 16:30:00","MARIA","","","","","","","","","","","","","","",""]])j"),
            std::string::npos)
      << r.out;
  // Of the three rows only the one with figures becomes a point, so there is one label. The grid's
  // 1.890,25 and 2.450,50 appear here as the plain numbers 1890.25 and 2450.5.
  EXPECT_NE(r.out.find(R"j("grCustoPreco":{"kind":"LineChart","caption":"Custo e preço de 30 dias",)j"
                       R"j("labels":["10/03/2026"],"series":[{"name":"Custo","values":[1890.25]},)j"
                       R"j({"name":"30 dias","values":[2450.5]}])j"),
            std::string::npos)
      << r.out;
  // Esc closed it: the last dump is the main window's.
  EXPECT_NE(r.out.rfind(R"j({"window":"FormPrincipal")j"), std::string::npos);
  // npos is the largest size_t, so this comparison would pass if the main window were never
  // dumped; the check above rules that out.
  EXPECT_GT(r.out.rfind(R"j({"window":"FormPrincipal")j"), r.out.rfind(R"j({"window":"FormHistorico")j"));
}

// A save undone from a script: F11 asks, the answer queued before the key
// says yes, the product row is back and the product shown again; a second
// F11 has nothing to undo.
TEST_F(ScriptCommand, FElevenUndoesTheLastSaveOfTheWindow) {
  const std::string dbName = stores.mainStorePath();
  // Reads the price straight from the database, so the result does not depend on what the window
  // shows.
  auto price2 = [&] {
    return stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = 1234567");
  };
  const double antes = price2();
  const ScriptRun r = script(
      "type eCodigo 1234567\nkey Enter\nset VlCalculado2 250,00\nclick btGravar\ndump eCodigo\n"
      "answer yes\nkey F11\ndump eCodigo vlAtual2\nkey F11\n");
  ASSERT_EQ(r.exit, 0) << r.err;
  // The pattern stops before the time of the save, which differs on each run.
  EXPECT_NE(r.out.find(R"j("text":"Desfazer o último cálculo gravado nesta janela (código 1234567, loja BRAVON, às )j"),
            std::string::npos)
      << r.out;
  // The counts show that the save did write rows. Without them, the equal prices at the end would
  // also hold if nothing had been saved.
  EXPECT_NE(r.out.find(R"j("caption":"Desfazer último cálculo","text":"Último cálculo desfeito: 6 produtos, )j"
                       R"j(6 registros de cálculo e )j"),
            std::string::npos)
      << r.out;
  // The product loaded again, at the demo's 30-day price.
  EXPECT_NE(r.out.find(R"j("focused":"eData","controls":{"eCodigo":{"kind":"Edit","text":"1234567",)j"),
            std::string::npos)
      << r.out;
  // The window shows the old price again, not the 250,00 that was typed and saved.
  EXPECT_NE(r.out.find(R"j("vlAtual2":{"kind":"NumericEdit","text":"179,90",)j"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"j("text":"Não há cálculo gravado nesta janela para desfazer.")j"), std::string::npos) << r.out;
  EXPECT_EQ(price2(), antes);
}

TEST(CommandLine, HelpDocumentsEveryCommandAndAction) {
  std::ostringstream out, err;
  EXPECT_EQ(cli::runCommandLine({"--help"}, out, err), 0);
  for (const char* word : {"demo-setup", "--data", "--reset", "script", "--user", "PRELVANTO_PASSWORD", "focus NAME",
                           "type NAME TEXT", "set NAME TEXT", "key KEY", "click NAME", "select NAME ITEM",
                           "answer REPLY", "dump [NAME...]", "--help"})
    EXPECT_NE(out.str().find(word), std::string::npos) << word;
  std::ostringstream out2, err2;
  EXPECT_EQ(cli::runCommandLine({"voar"}, out2, err2), 2);
  // Checked before the next call, because err2 collects the messages of both runs.
  EXPECT_NE(err2.str().find("unknown command 'voar'"), std::string::npos);
  EXPECT_EQ(cli::runCommandLine({"script", "--senha", "x"}, out2, err2), 2) << "no password argument";
}

// A script reaches the product search as a person does: F2 in the code
// field, part of a name typed, Enter to the list and Enter on the row.
TEST_F(ScriptCommand, SearchesByNameAndLoadsTheProductChosen) {
  // The first dump is taken while the search window is open and the last after the second Enter
  // has closed it, so lblCodigo is looked up in the main window.
  const ScriptRun r = script(
      "select eLojas ESTROVAL\nfocus eCodigo\nkey F2\ntype ePesquisa kit relacao\ndump gProdutos lblResultado\n"
      "key Enter\nkey Enter\ndump lblCodigo\n");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.out.find(R"j({"window":"FormPesquisa","caption":"Pesquisar produto - ESTROVAL")j"), std::string::npos)
      << r.out;
  // The text was typed in lower case and the name is stored in capitals: the search does not tell
  // them apart.
  EXPECT_NE(r.out.find(R"j(["1234567","KIT RELACAO 428H 43/14 CG 160","FERRONI")j"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"j("caption":"1 produto encontrado.")j"), std::string::npos) << r.out;
  // The blank after the code belongs to the pattern, so a longer code beginning with the same
  // digits would not match.
  EXPECT_NE(r.out.find(R"j("lblCodigo":{"kind":"Label","caption":"1234567 ")j"), std::string::npos) << r.out;
}

// And the thirteen stores side by side: F7 on a loaded product, the table
// dumped, Esc back to the main window as it was.
TEST_F(ScriptCommand, ShowsTheThirteenStoresSideBySide) {
  // eNF is filled before F7 so that the main window holds a typed value that could be lost; the
  // last dump shows it as 100,00.
  const ScriptRun r = script(
      "select eLojas ESTROVAL\ntype eCodigo 1234567\nkey Enter\nset eNF 100\nkey F7\ndump gLojas\nkey Esc\n"
      "dump eNF\n");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.out.find(R"j({"window":"FormLojas","caption":"Todas as lojas")j"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"j("► ESTROVAL")j"), std::string::npos) << r.out;
  // Only the row's label is checked here, not its figures.
  EXPECT_NE(r.out.find(R"j(["Custo de Saída",)j"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"j({"window":"FormPrincipal")j"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"j("eNF":{"kind":"NumericEdit","text":"100,00")j"), std::string::npos) << r.out;
}

}  // namespace
