// Reading "dbconfig.ini" and switching the connection between stores.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "db/DbError.h"
#include "platform/Cp1252.h"
#include "stores/DatabaseSwitch.h"
#include "stores/StoreRegistry.h"
#include "stores/StoreRouting.h"
#include "support/StoreFixture.h"
#include "workspace/ProcessState.h"

namespace {

// Sets the server variable for the life of the object and puts the earlier state back at the end,
// also when an ASSERT leaves the test early. The environment belongs to the whole process, so a
// value left behind would change the paths later tests see.
class ServerSetting {
 public:
  explicit ServerSetting(const char* server) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
    // comma joins both assignments under the one if.
    if (const char* old = std::getenv("PRELVANTO_DB_SERVER")) old_ = old, hadOld_ = true;
    setenv("PRELVANTO_DB_SERVER", server, 1);
  }
  ~ServerSetting() {
    if (hadOld_)
      setenv("PRELVANTO_DB_SERVER", old_.c_str(), 1);
    else
      unsetenv("PRELVANTO_DB_SERVER");
  }

 private:
  std::string old_;
  // Tells a variable that was unset from one set to an empty text: the first must be unset again,
  // the second restored as empty.
  bool hadOld_ = false;
};

// Reads dbconfig.ini into the process's store table, as the window does.
void readConfiguration() {
  // The table passed in keeps its paths when the file is absent, so tests call
  // workspace::resetState() first where paths from an earlier read must not show.
  auto& st = workspace::state();
  stores::LerConfiguracao(st.storePaths, st.supportPath);
}

// Binary mode keeps CR LF as given. The stream is a temporary, closed at the end of the statement,
// so the text is in the file before the configuration is read.
void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

TEST(LerConfiguracao, MissingKeysGiveTheBuiltInPathsOnTheServer) {
  testsupport::StoreFixture stores;
  ServerSetting server("dbhost");
  // Only SUPORTE is given. It is taken as written, without "dbhost:", while the stores missing
  // from the file get their built-in path with the server in front.
  writeFile(stores.dbconfigPath(), "[DB]\r\nSUPORTE=/srv/suporte.fdb\r\n");
  workspace::resetState();
  readConfiguration();
  const auto& st = workspace::state();
  EXPECT_EQ(st.supportPath, "/srv/suporte.fdb");
  for (int i = 0; i < stores::kStoreCount; ++i)
    EXPECT_EQ(st.storePaths[i], "dbhost:" + std::string(stores::kStores[i].path)) << stores::kStores[i].code;
  // A path spelled out in full, since the loop takes its expected values from the same table as
  // the code under test.
  EXPECT_EQ(st.storePaths[1], R"(dbhost:d:\voq\lojas\pelundai\dados\voq.fdb)");
}

TEST(LerConfiguracao, EmptyServerLeavesThePathAsItStands) {
  testsupport::StoreFixture stores;
  // Empty text is a setting too: the built-in path then stands without host or colon, for the
  // support database as well.
  ServerSetting server("");
  writeFile(stores.dbconfigPath(), "[DB]\r\n");
  workspace::resetState();
  readConfiguration();
  EXPECT_EQ(workspace::state().supportPath, R"(d:\voq\dados\voqsuporte.fdb)");
  EXPECT_EQ(workspace::state().storePaths[0], R"(d:\voq\dados\voq.fdb)");
}

TEST(LerConfiguracao, KeysAsWrittenAndEstrovalFromKeyEstrova) {
  testsupport::StoreFixture stores;
  // Section and keys are found whatever their case. The store ESTROVAL is filled from the key
  // ESTROVA, so /wrong.fdb must not appear. A key with nothing after the sign gives an empty path,
  // not the built-in one, and the blanks around BRAVON's value are dropped.
  writeFile(stores.dbconfigPath(),
            "[db]\r\nestrova=/dados/estroval.fdb\r\nESTROVAL=/wrong.fdb\r\nKELDANOR=\r\nBRAVON = srv:/b.fdb \r\n");
  workspace::resetState();
  readConfiguration();
  const auto& st = workspace::state();
  EXPECT_EQ(st.storePaths[stores::storeIndex("ESTROVAL")], "/dados/estroval.fdb");
  EXPECT_EQ(st.storePaths[stores::storeIndex("KELDANOR")], "") << "present and empty";
  EXPECT_EQ(st.storePaths[0], "srv:/b.fdb");
}

TEST(LerConfiguracao, WithoutTheFileTheTableKeepsItsPaths) {
  testsupport::StoreFixture stores;
  workspace::resetState();
  readConfiguration();
  const std::string bravon = workspace::state().storePaths[0];
  EXPECT_EQ(bravon, stores.mainStorePath());
  std::filesystem::remove(stores.dbconfigPath());
  // Read again without a reset on purpose: the paths of the first read must survive the missing
  // file.
  readConfiguration();
  EXPECT_EQ(workspace::state().storePaths[0], bravon);
  EXPECT_FALSE(std::filesystem::exists(stores.dbconfigPath())) << "never created";
}

// The base brings the member stores. It shares its name with the namespace, but a name before ::
// is looked up among namespaces and types only, so stores::x and stores.x both work in the tests.
class StoreSwitching : public testsupport::StoreTest {};

// A store whose key is empty: the client's error goes through the error
// handler into the log, LojaAtual stays, and picking it again retries.
TEST_F(StoreSwitching, EmptyKeyFailsThroughTheErrorHandlerAndPickingAgainRetries) {
  plugintest::setDbConfig(stores, "KELDANOR", "");
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  auto& st = workspace::state();

  // Counted over the process, so tests compare differences and not totals.
  const auto antes = stores::storePickConnects();
  mainWindow.pickStore("KELDANOR");
  EXPECT_EQ(stores::storePickConnects(), antes + 1);
  EXPECT_EQ(st.LojaAtual, "BRAVON");
  ASSERT_EQ(mainWindow.dialogs().shown().size(), 1u);
  const ui::ShownDialog box = mainWindow.dialogs().shown()[0];
  EXPECT_EQ(box.icon, ui::MsgIcon::Information);
  EXPECT_EQ(box.buttons, ui::MsgButtons{ui::MsgButton::Ok});
  const std::string suffix = "\r\rPara mais informações fale com o Administrador do Sistema";
  // The sizes are unsigned; a shorter text would wrap in the subtraction below, so this has to
  // stop the test first.
  ASSERT_GT(box.text.size(), suffix.size());
  ASSERT_EQ(box.text.substr(box.text.size() - suffix.size()), suffix);
  const std::string message = box.text.substr(0, box.text.size() - suffix.size());
  EXPECT_FALSE(message.empty());

  // The entry, byte for byte (Windows-1252, CR LF), the date aside.
  std::string crlf;
  // The dialog's message has bare LF where the log has CR LF. The expected entry is put together
  // in UTF-8 and converted as a whole, as the log is Windows-1252.
  for (char c : message) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string expected = platform::utf8ToCp1252(
      std::string(62, '=') + "\r\n\r\nDATA/HORA............: DATE\r\nTipo de Erro.........: EIBInterBaseError\r\n" +
      "Descrição............: " + crlf + "\r\nObjeto com foco......: eLojas\r\n" +
      "Módulo...............: Prelvanto - Cálculo de Preços\r\n\r\n");
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  const std::regex data(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
  // The time of the entry differs with each run, so it is replaced by DATE before the comparison.
  EXPECT_EQ(std::regex_replace(log, data, "DATE"), expected);

  // Back a step (BRAVON is LojaAtual: no reconnect), then down again: retried.
  const auto afterOfFailure = stores::storePickConnects();
  // After the failed pick the list still stands on KELDANOR while LojaAtual is BRAVON, so stepping
  // back picks the store already connected.
  mainWindow.stepStore(false);
  EXPECT_EQ(w.eLojas->text(), "BRAVON");
  EXPECT_EQ(stores::storePickConnects(), afterOfFailure);
  mainWindow.stepStore(true);
  EXPECT_EQ(stores::storePickConnects(), afterOfFailure + 1);
  EXPECT_EQ(st.LojaAtual, "BRAVON");
  const std::string log2 = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log2.find("\r\n\r\n" + std::string(62, '-') + "\r\n\r\nDATA/HORA"), std::string::npos)
      << "second entry with the hyphen head";

  // With the key filled in and the window activated again, the pick works.
  plugintest::setDbConfig(stores, "KELDANOR", stores.storePath("KELDANOR"));
  // The window must be activated again to see the new path. The list is still on KELDANOR, so it
  // steps to BRAVON and down again to make a new pick.
  mainWindow.reactivate();
  mainWindow.stepStore(false);
  mainWindow.stepStore(true);
  EXPECT_EQ(st.LojaAtual, "KELDANOR");
  EXPECT_TRUE(w.AIBVOQ.connected());
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("KELDANOR"));
  EXPECT_EQ(w.focused(), w.eCodigo);
}

TEST_F(StoreSwitching, PickingTheCurrentStoreDoesNotReconnect) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  // An unchanged id proves that the connection was not closed and opened again, which the database
  // name alone could not show.
  const auto connection = w.AIBVOQ.attachmentId();
  const auto antes = stores::storePickConnects();
  mainWindow.event([&] { w.eLojas->setFocus(); });
  mainWindow.event([&] { w.eLojasClick(); });  // the list's click with BRAVON, LojaAtual BRAVON
  EXPECT_EQ(stores::storePickConnects(), antes);
  EXPECT_EQ(w.AIBVOQ.attachmentId(), connection);
  EXPECT_EQ(w.focused(), w.eCodigo);
}

TEST_F(StoreSwitching, ArrowKeysThroughTheListReconnectOncePerStep) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  auto last = w.AIBVOQ.attachmentId();
  // Starts at 1 because the window opens on kStores[0], BRAVON. The list must follow the order of
  // kStores, as each step expects the next code.
  for (int i = 1; i < stores::kStoreCount; ++i) {
    const auto antes = stores::storePickConnects();
    mainWindow.stepStore(true);
    const std::string codigo(stores::kStores[i].code);
    EXPECT_EQ(stores::storePickConnects(), antes + 1) << codigo;
    EXPECT_EQ(workspace::state().LojaAtual, codigo);
    EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath(codigo));
    EXPECT_NE(w.AIBVOQ.attachmentId(), last) << codigo;
    last = w.AIBVOQ.attachmentId();
  }
  EXPECT_TRUE(mainWindow.dialogs().shown().empty());
}

// An activation between a store pick and the next product load puts the
// connection back on BancoRetorno (the rights checks return there) while
// the list still shows the picked store.
TEST_F(StoreSwitching, ActivationReturnsTheConnectionToBancoRetorno) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& w = mainWindow.w();
  mainWindow.pickStore("ESTROVAL");
  ASSERT_EQ(w.AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
  mainWindow.reactivate();
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.mainStorePath());
  // The list and LojaAtual stay on the picked store although the connection left it, so the
  // connection alone does not tell which store is chosen.
  EXPECT_EQ(w.eLojas->text(), "ESTROVAL");
  EXPECT_EQ(workspace::state().LojaAtual, "ESTROVAL");
}

// The temporary switch returns in every case, and reports the first failure.
TEST_F(StoreSwitching, TemporarySwitchReturnsInEveryCase) {
  testsupport::MainWindow mainWindow(stores, plugintest::hostOpening("DEMO"));
  auto& connection = mainWindow.w().AIBVOQ;
  const std::string bravon = stores.mainStorePath(), arvel = stores.storePath("ARVEL");
  const std::string missing = (stores.folder() / "nenhum.fdb").string();

  std::string seen;
  // Arguments are the connection, the database to work on, the one to return to and the work. The
  // name is noted inside the work, as afterwards it is already back.
  stores::withDatabase(connection, arvel, bravon, [&] { seen = connection.databaseName(); });
  EXPECT_EQ(seen, arvel);
  EXPECT_EQ(connection.databaseName(), bravon);

  // The work's own exception must reach the caller with its type kept, after the return to bravon.
  EXPECT_THROW(stores::withDatabase(connection, arvel, bravon, [] { throw std::runtime_error("trabalho"); }),
               std::runtime_error);
  EXPECT_EQ(connection.databaseName(), bravon);
  EXPECT_TRUE(connection.connected());

  // The target cannot be opened, so the work must not run, yet the connection returns to bravon
  // and the error is passed on.
  EXPECT_THROW(stores::withDatabase(connection, missing, bravon, [] { FAIL() << "not run"; }), db::DbError);
  EXPECT_EQ(connection.databaseName(), bravon);
  EXPECT_TRUE(connection.connected());

  // Here the return itself fails: the error is thrown and the connection stays closed with the
  // missing path as its name. This comes last because the earlier checks need an open connection.
  EXPECT_THROW(stores::withDatabase(connection, arvel, missing, [] {}), db::DbError);
  EXPECT_EQ(connection.databaseName(), missing);
  EXPECT_FALSE(connection.connected());
}

}  // namespace
