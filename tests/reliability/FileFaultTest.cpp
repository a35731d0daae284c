// Files and folders that are missing, damaged or not writable: a store
// database, the support database, "dbconfig.ini", "config_columns.ini", the
// log's folder and the list folder. Each fault is reported (or, for what
// may be missing, read as far as it goes); nothing committed is lost, and
// once the fault is gone the window prices and saves again.
//
// The tests run as root here, whom a read-only folder does not stop, so a
// place that cannot be written is made another way: a folder where a file
// must go, or a path under a regular file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "ListWindowSteps.h"
#include "PluginFiles.h"
#include "StatusHook.h"
#include "batch/ColumnMap.h"
#include "batch/TFrmLote.h"
#include "platform/IniFile.h"
#include "plugin/ErrorReport.h"
#include "schema/DemoCatalogue.h"
#include "stores/StoreRegistry.h"
#include "support/StoreFixture.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace reliabilitytest {
namespace {

namespace fs = std::filesystem;
constexpr int kProduct = schema::demo::kWalkThrough;

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before
// the next step opens it. Existing content is replaced.
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// All the bytes of a literal, NULs included.
template <std::size_t N>
std::string bytesOf(const char (&literal)[N]) {
  // The length is given because a string built from the bare pointer would end at the first NUL: a
  // literal starting with \x00 would come out empty. N counts the closing NUL, hence N - 1.
  return std::string(literal, N - 1);
}

class FileFault : public testsupport::StoreTest {
 protected:
  // The person loads the walk-through product in `store`, types the 30-day
  // price and saves; true when no box came and the price is in the row.
  bool pricesAndSaves(testsupport::MainWindow& clerk, const std::string& store, const std::string& price,
                      double expected) {
    clerk.pickStore(store);
    clerk.load(kProduct);
    clerk.fill("VlCalculado2", price);
    // Drops the boxes of picking, loading and typing, so that only those brought by F5 are judged.
    clerk.boxesSinceLastLook();
    clerk.press(ui::Key::F5);
    const auto boxes = clerk.boxesSinceLastLook();
    // Each box becomes a test failure with its text, so a false result does not hide what the
    // window said.
    for (const auto& b : boxes) ADD_FAILURE() << "box: " << b;
    // The row is read through the fixture, not the window, and only if no box came. The exact
    // comparison works because the tests use whole prices, such as 191, which a double holds
    // exactly.
    return boxes.empty() &&
           stores.queryDouble(stores.storePath(store), "select Bravon2 from Produtos where Codigo = :c",
                              {{"c", kProduct}}) == expected;
  }
  // Read from disk at each call, so it includes entries written since the last one.
  std::string log() const { return plugintest::readBytes(plugintest::errorLogPath(stores)); }
};

// ------------------------------------------------------------ store database

struct StoreFileCase {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;  // the bad database path
};

class StoreDatabaseFault : public FileFault, public ::testing::WithParamInterface<StoreFileCase> {};

// BRAVON is saved at 191 first, as the mark to compare with. TABRELIO's path is then spoiled,
// picked, repaired and saved at 192, and BRAVON's row must read 191 both after the failure and at
// the end.
TEST_P(StoreDatabaseFault, PickingTheStoreReportsItAndPickingItAgainOnceRepairedSaves) {
  const std::string good = stores.storePath("TABRELIO");
  testsupport::MainWindow clerk(stores, plugintest::hostOpening());
  ASSERT_TRUE(pricesAndSaves(clerk, "BRAVON", "191,00", 191));
  // The bad file is made only now, in this test's own folder, after the window has opened and
  // saved with good paths.
  const fs::path bad = GetParam().make(stores.folder());
  plugintest::setDbConfig(stores, "TABRELIO", bad.string());
  clerk.reactivate();  // dbconfig.ini is read at each activation
  clerk.boxesSinceLastLook();
  // Counted after the activation and with its boxes dropped, so the comparison below covers the
  // pick alone: one box must raise the counter by exactly one.
  const auto errors = plugin::ErrorsReported();

  clerk.pickStore("TABRELIO");
  const auto boxes = clerk.boxesSinceLastLook();
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(plugin::ErrorsReported(), errors + boxes.size()) << "every box came from TratarErro";
  EXPECT_NE(log().find("Tipo de Erro.........: EIBInterBaseError"), std::string::npos);
  EXPECT_EQ(workspace::state().LojaAtual, "BRAVON") << "a failed switch keeps the previous store";
  // Regression: the list stayed on the failed store while the connection
  // went back to BRAVON, so the next save wrote TABRELIO's prices into
  // BRAVON's database. The list now shows the store the window is on.
  EXPECT_EQ(clerk.w().eLojas->text(), "BRAVON");
  EXPECT_EQ(stores.queryDouble(stores.mainStorePath(), "select Bravon2 from Produtos where Codigo = :c",
                               {{"c", kProduct}}),
            191)
      << "what was saved before stays";

  plugintest::setDbConfig(stores, "TABRELIO", good);
  clerk.reactivate();
  EXPECT_TRUE(pricesAndSaves(clerk, "TABRELIO", "192,00", 192));
  EXPECT_EQ(stores.queryDouble(stores.mainStorePath(), "select Bravon2 from Produtos where Codigo = :c",
                               {{"c", kProduct}}),
            191)
      << "the other store's row is untouched";
}

// Four ways for a path to be no database: nothing there, 8192 bytes of "x", the start of a real
// database, and a directory. Each function builds its own fault and returns the path to put in
// dbconfig.ini.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreDatabaseFault,
    ::testing::Values(
        StoreFileCase{"Missing", [](const fs::path& f) { return f / "data" / "nao-existe.fdb"; }},
        StoreFileCase{"NotADatabase",
                      [](const fs::path& f) {
                        writeFile(f / "lixo.fdb", std::string(8192, 'x'));
                        return f / "lixo.fdb";
                      }},
        StoreFileCase{"Truncated",
                      [](const fs::path& f) {
                        // Only the first 1024 bytes are copied, so the file begins like a real
                        // database and then stops. The original is just read, since the test needs
                        // it again for the repair.
                        std::ifstream in(f / "data" / "tabrelio.fdb", std::ios::binary);
                        std::string head(1024, '\0');
                        in.read(head.data(), 1024);
                        writeFile(f / "cortado.fdb", head);
                        return f / "cortado.fdb";
                      }},
        StoreFileCase{"AFolder",
                      [](const fs::path& f) {
                        fs::create_directory(f / "pasta.fdb");
                        return f / "pasta.fdb";
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ support database

TEST_F(FileFault, AMissingSupportDatabaseIsReportedAtActivationAndTheRightsComeBackWithIt) {
  testsupport::MainWindow clerk(stores, plugintest::hostOpening());
  // The path in use is kept from the window's state, to be written back to dbconfig.ini when the
  // fault ends.
  const std::string suporte = workspace::state().supportPath;
  ASSERT_TRUE(clerk.w().btGravar->visible());
  plugintest::setDbConfig(stores, "SUPORTE", (stores.folder() / "sem-suporte.fdb").string());
  clerk.boxesSinceLastLook();
  clerk.reactivate();
  const auto boxes = clerk.boxesSinceLastLook();
  ASSERT_EQ(boxes.size(), 1u) << "reported once, not at every activation the box brings";
  EXPECT_TRUE(clerk.w().btGravar->visible()) << "the buttons keep their state";
  // The activation turns to the support database and fails there; were the connection left on it,
  // later work would not reach the store.
  EXPECT_EQ(clerk.w().AIBVOQ.databaseName(), stores.mainStorePath()) << "the connection is back on the store";

  plugintest::setDbConfig(stores, "SUPORTE", suporte);
  clerk.reactivate();
  // With the path restored, an activation must bring no box at all; the save after it shows that
  // the store connection works too.
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_TRUE(pricesAndSaves(clerk, "BRAVON", "193,00", 193));
}

// ------------------------------------------------------------ dbconfig.ini

TEST_F(FileFault, WithoutDbconfigTheWindowReportsTheEmptyPathsAndWorksOnceTheFileIsBack) {
  const fs::path ini = stores.dbconfigPath();
  const fs::path kept = stores.folder() / "dbconfig.guardado";
  // Renamed, not deleted, so the same file can be put back. This has to come before the window is
  // made, because its opening already reads the paths.
  fs::rename(ini, kept);
  // CallProc connects to the host's database; the activation fails.
  testsupport::MainWindow clerk(stores, plugintest::hostOpening());
  EXPECT_GE(clerk.boxesSinceLastLook().size(), 1u);
  // Either result is accepted: no path at all, or the built-in default.
  EXPECT_TRUE(workspace::state().supportPath.empty() || workspace::state().supportPath == stores::defaultSupportPath());
  clerk.pickStore("TABRELIO");
  EXPECT_GE(clerk.boxesSinceLastLook().size(), 1u) << "a store without a path is reported";

  fs::rename(kept, ini);
  clerk.reactivate();
  // What this activation shows is dropped; recovery is judged by the save that follows.
  clerk.boxesSinceLastLook();
  EXPECT_TRUE(pricesAndSaves(clerk, "TABRELIO", "194,00", 194));
}

TEST_F(FileFault, AMalformedDbconfigIsReadAsFarAsItGoesAndUnreadableKeysTakeTheirDefaults) {
  // The three paths are taken before dbconfig.ini is overwritten, and the good keys of the new
  // file are built from them.
  const std::string tabrelio = stores.storePath("TABRELIO");
  const std::string bravon = stores.mainStorePath();
  const std::string suporte = stores.supportPath();
  // Binary junk, a key without '=', a section header left open, then the
  // keys that matter; ESTROVAL's line is broken.
  writeFile(stores.dbconfigPath(), bytesOf("\x00\xFF\xFE junk\r\n[DB\r\nESTROVAL ") + bravon +
                                       "\r\n[DB]\r\n=sem chave\r\nBRAVON=" + bravon + "\r\nTABRELIO = \"" + tabrelio +
                                       "\"\r\nSUPORTE=" + suporte + "\r\nlinha sem igual\r\n[outra\r\n");
  testsupport::MainWindow clerk(stores, plugintest::hostOpening());
  // Broken lines are passed over without a box.
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  const auto& st = workspace::state();
  // The line has spaces around "=" and quotes around the path; the stored path must have neither.
  EXPECT_EQ(st.storePaths[stores::storeIndex("TABRELIO")], tabrelio);
  // ESTROVAL stands on a line without "=", so it gives no value and the store's default path
  // applies.
  EXPECT_EQ(st.storePaths[stores::storeIndex("ESTROVAL")], stores::defaultStorePath(stores::storeIndex("ESTROVAL")));
  EXPECT_TRUE(pricesAndSaves(clerk, "TABRELIO", "195,00", 195));
}

// ------------------------------------------------------------ config_columns.ini

TEST_F(FileFault, AMalformedColumnMapIsReadAsFarAsItGoes) {
  const fs::path filePath = stores.folder() / "config_columns.ini";
  // bytesOf is needed for the NUL near the end. The sections mix one fault each with good keys, to
  // show that a fault costs only what it touches.
  writeFile(filePath, bytesOf("\x01\x02[LINHA]]\r\nCabecalho=dois\r\n[ABA\r\nAba=3\r\n[COLUNA]\r\nCodigo=B\r\n"
                             "Empresa\r\n[NORMAL]\r\nPreco2=D\r\nRegraPrecoCalculo=talvez\r\n\x00\xFF"));
  batch::MapColumns map;
  EXPECT_NO_THROW(batch::LerColunas(map, filePath.string()));
  // "Cabecalho=dois" gives 1.
  EXPECT_EQ(map.LinhaCabecalho, 1) << "a header row that is not a number takes its default";
  // "[ABA" lacks its closing bracket, so the 3 in "Aba=3" is not taken and the sheet number stays
  // 1.
  EXPECT_EQ(map.NumeroAba, 1) << "a key under a broken section header is not read";
  EXPECT_EQ(map.ColunaCodigo, "B");
  // "Empresa" has no "=", so the column stays empty, while "Codigo=B" just above it in the same
  // section is read.
  EXPECT_EQ(map.ColunaEmpresa, "");
  // The keys count from 1 and the array from 0: Preco2 lands in Preco[1].
  EXPECT_EQ(map.tabela(batch::PriceSection::Normal).Preco[1], "D");
  EXPECT_TRUE(map.tabela(batch::PriceSection::Normal).RegraPrecoCalculo) << "not a number: the default";
}

// ------------------------------------------------------------ the log's folder

struct LogCase {
  const char* name;
  // Makes "VOQError.log" impossible to append to; "" when it cannot here.
  std::function<std::string(const fs::path& folder)> block;
  std::function<void(const fs::path& folder)> unblock;
};

class UnwritableLog : public FileFault, public ::testing::WithParamInterface<LogCase> {};

TEST_P(UnwritableLog, TheErrorIsStillShownAndTheWindowGoesOn) {
  // Done before the window opens, so no log file can be created first. A case that gives a reason
  // is skipped here, before anything that would need undoing.
  const std::string why = GetParam().block(stores.folder());
  if (!why.empty()) GTEST_SKIP() << why;
  testsupport::MainWindow clerk(stores, plugintest::hostOpening());
  // A store database that does not exist supplies the error: picking the store must raise it while
  // the log cannot be written.
  plugintest::setDbConfig(stores, "TABRELIO", (stores.folder() / "nao-existe.fdb").string());
  clerk.reactivate();
  clerk.boxesSinceLastLook();
  clerk.pickStore("TABRELIO");
  const auto boxes = clerk.boxesSinceLastLook();
  ASSERT_GE(boxes.size(), 1u) << "the box is shown without its log entry";
  EXPECT_NE(boxes[0].find("Para mais informações fale com o Administrador do Sistema"), std::string::npos);
  // Holds for both means: a folder in the log's place is not a regular file, and in a read-only
  // folder no file appears.
  EXPECT_FALSE(fs::is_regular_file(stores.folder() / "VOQError.log"));
  GetParam().unblock(stores.folder());
  plugintest::setDbConfig(stores, "TABRELIO", stores.storePath("TABRELIO"));
  clerk.reactivate();
  // Saved in BRAVON, the store the window was on before the failed pick.
  EXPECT_TRUE(pricesAndSaves(clerk, "BRAVON", "196,00", 196));
}

INSTANTIATE_TEST_SUITE_P(
    Means, UnwritableLog,
    ::testing::Values(
        LogCase{"AFolderInTheLogsPlace",
                [](const fs::path& f) {
                  // A directory with the log's name cannot be opened for appending, whoever runs
                  // the test.
                  fs::create_directory(f / "VOQError.log");
                  return std::string();
                },
                [](const fs::path& f) { fs::remove(f / "VOQError.log"); }},
        LogCase{"AReadOnlyFolder",
                [](const fs::path& f) {
                  // The effective user is what the system checks for file access. Returning here
                  // leaves the permissions untouched, so the skipped case has nothing to restore.
                  if (geteuid() == 0)
                    return std::string("running as root, whom a read-only folder does not stop (the folder "
                                       "in the log's place covers this)");
                  // Write permission is removed for owner, group and others; unblock gives it back
                  // to the owner alone, which is enough for the rest of the test.
                  fs::permissions(f, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                  fs::perm_options::remove);
                  return std::string();
                },
                [](const fs::path& f) { fs::permissions(f, fs::perms::owner_write, fs::perm_options::add); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the list folder

TEST_F(FileFault, AListFolderThatCannotBeMadeIsReportedAndTheListIsSavedOnceItCan) {
  testsupport::MainWindow b(stores);
  b.dialogs().setLenient(true);
  writeFile(stores.folder() / "um-arquivo", "não é uma pasta");
  // A directory cannot be created below a regular file, so making this folder fails for root as
  // well.
  const fs::path impossible = stores.folder() / "um-arquivo" / "ListaCalculo";
  const auto errors = plugin::ErrorsReported();
  // Registered before the click on the automatic button below, which opens the batch window; these
  // steps run while that window is up.
  b.onModal([&](ui::Form& f) {
    auto& batchWindow = dynamic_cast<batch::TFrmLote&>(f);
    batchtest::typeCode(batchWindow, kProduct);
    ::setenv("PRELVANTO_LISTAS", impossible.c_str(), 1);
    // The name must be queued before the click, because the save asks for it while the click is
    // being handled. Each of the two attempts needs its own reply.
    b.dialogs().queue(ui::Reply::ofText("lista1"));
    testsupport::clickButton(batchWindow, "Button3");
    EXPECT_GT(plugin::ErrorsReported(), errors) << "the failed save is reported";
    ::setenv("PRELVANTO_LISTAS", b.listFolder().c_str(), 1);
    b.dialogs().queue(ui::Reply::ofText("lista1"));
    testsupport::clickButton(batchWindow, "Button3");
    // Ends the modal window, so that the call that opened it can return and the checks below can
    // run.
    testsupport::clickButton(batchWindow, "btFechar");
  });
  b.clickAutomatic();
  EXPECT_FALSE(fs::exists(impossible));
  EXPECT_TRUE(fs::is_regular_file(b.listFolder() / "lista1.xml")) << "saved once the folder can be made";
  bool shownError = false;
  // Looks through every box shown, since the error is only one among them. "um-arquivo" is part of
  // the impossible path and not of the list's name, so a match means that the folder was named.
  for (const auto& t : b.shownTexts()) shownError = shownError || t.find("um-arquivo") != std::string::npos;
  EXPECT_TRUE(shownError) << "the message names the folder";
}

}  // namespace
}  // namespace reliabilitytest
