// A store whose server accepts the connection and never answers (a socket
// that reads and never replies): picking the store, the chain's footer
// total "TOTAL GERAL" and `prelvanto sheet --all-stores` each return within
// the waiting limit and a second (beyond what the same display takes when the
// store fails at once, measured in the same test: a sanitizer build on a busy
// machine takes seconds for the thirteen stores alone), the store's error
// shown, the other stores shown as when the store fails at once. And a real server that froze
// (stopped with SIGSTOP) after the window had been on its store: picking the
// store again fails after the limit instead of waiting on the kept
// attachment for ever. And a server that gave the window its attachment and
// then stopped answering in the middle of a statement (a relay that passes
// nothing on once frozen): loading a product fails after the answer limit
// with the store's error, instead of freezing the window.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FreezingRelay.h"
#include "LocalServer.h"
#include "PluginFiles.h"
#include "ServerSql.h"
#include "SilentServer.h"
#include "db/Database.h"
#include "platform/Environment.h"
#include "schema/DemoCatalogue.h"
#include "stores/StoreRegistry.h"
#include "support/MainWindow.h"
#include "ui/Controls.h"
#include "workspace/Footer.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MainWindow;
using testsupport::opening;
using Clock = std::chrono::steady_clock;

constexpr int kLimitSeconds = 2;
constexpr auto kWithin = std::chrono::seconds(kLimitSeconds + 1);
constexpr const char* kSilentStore = "KELDANOR";
constexpr long long kProduct = schema::demo::kWalkThrough;

// The limits of this test, in the environment as a person would set them.
class NoAnswer : public testsupport::StoreTest {
 protected:
  void SetUp() override {
    for (const char* name : {"PRELVANTO_CONNECT_TIMEOUT", "PRELVANTO_READ_TIMEOUT", "PRELVANTO_ANSWER_TIMEOUT"})
      platform::setEnvironmentVariable(name, std::to_string(kLimitSeconds));
    // The answer limit is never shorter than the lock limit and a second.
    platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", std::to_string(kLimitSeconds - 1));
  }
  void TearDown() override {
    for (const char* name : {"PRELVANTO_CONNECT_TIMEOUT", "PRELVANTO_READ_TIMEOUT", "PRELVANTO_ANSWER_TIMEOUT",
                             "PRELVANTO_LOCK_TIMEOUT"})
      platform::setEnvironmentVariable(name, std::nullopt);
  }
  dbtest::SilentServer silent;
  const std::string silentPath = silent.databaseName("/dados/voq.fdb");
};

// Every caption of the main footer.
std::vector<std::string> footerTexts(workspace::TFormPrincipal& w) {
  std::vector<std::string> texts;
  const workspace::CellsFooter c = workspace::CellsMain(w);
  for (const auto& period : c.periods)
    for (ui::Label* cell : period) texts.push_back(cell->caption());
  for (ui::Label* cell : c.transfers) texts.push_back(cell->caption());
  for (ui::Label* cell : {c.data, c.stockPrevious, c.quantidade, c.costUnitario, c.stockCurrent, c.fornecedor})
    texts.push_back(cell->caption());
  for (const auto& bar : c.chartControl->bars()) texts.push_back(std::to_string(bar.value));
  return texts;
}

TEST_F(NoAnswer, PickingTheStoreFailsAfterTheLimitAndTheWindowStaysOnItsStore) {
  plugintest::setDbConfig(stores, kSilentStore, silentPath);
  MainWindow win(stores, opening().lenient());
  auto& w = win.w();
  const std::size_t boxes = win.shown().size();

  const auto start = Clock::now();
  win.pickStore(kSilentStore);
  EXPECT_LT(Clock::now() - start, kWithin);
  EXPECT_GE(silent.accepted(), 1) << "the client did reach the silent server";
  EXPECT_GT(win.shown().size(), boxes) << "the error is shown";
  EXPECT_EQ(w.eLojas->text(), "BRAVON");
  EXPECT_EQ(workspace::state().LojaAtual, "BRAVON");

  win.pickStore("TABRELIO");
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("TABRELIO"));
  EXPECT_TRUE(w.AIBVOQ.connected());
}

TEST_F(NoAnswer, TheChainTotalShowsTheOtherStoresAfterTheLimit) {
  MainWindow win(stores, opening().at("ESTROVAL").grantingTables().lenient());
  win.load(kProduct);
  auto& w = win.w();
  const int silentIndex = stores::storeIndex(kSilentStore);

  // The others' total, as a store that fails at once leaves it.
  workspace::state().storePaths[silentIndex] = (stores.folder() / "missing" / "voq.fdb").string();
  win.event([&] { w.cTotal->setChecked(true); });
  const auto failingAtOnce = Clock::now();
  win.event([&] { w.ExibirRodape(); });
  const auto baseline = Clock::now() - failingAtOnce;
  const std::vector<std::string> others = footerTexts(w);
  const std::size_t boxes = win.shown().size();
  ASSERT_GT(boxes, 0u) << "the missing store's error";

  workspace::state().storePaths[silentIndex] = silentPath;
  w.Label43->setCaption("?");
  const auto start = Clock::now();
  win.event([&] { w.ExibirRodape(); });
  // The silent store adds at most the limit and a second to the same display.
  EXPECT_LT(Clock::now() - start, baseline + kWithin);
  EXPECT_GE(silent.accepted(), 1);
  EXPECT_EQ(win.shown().size(), boxes + 1) << "the silent store's error is shown";
  EXPECT_EQ(footerTexts(w), others) << "the twelve other stores are shown";
  EXPECT_EQ(w.AIBVOQ.databaseName(), stores.storePath("ESTROVAL"));
  EXPECT_TRUE(w.AIBVOQ.connected());
}

// A reader still attaching when its store is given up on (the connect
// limit longer than the read limit): the total is shown after the read limit
// and a second, and the reader, cut, ends by itself once its attach fails,
// without leaving its connection open or the process a thread that outlives
// what it reads (it is joined, at the latest when the program ends).
TEST_F(NoAnswer, AReaderGivenUpOnEndsByItselfAfterTheTotalIsShown) {
  platform::setEnvironmentVariable("PRELVANTO_CONNECT_TIMEOUT", std::to_string(kLimitSeconds + 2));
  MainWindow win(stores, opening().at("ESTROVAL").grantingTables().lenient());
  win.load(kProduct);
  auto& w = win.w();
  workspace::state().storePaths[stores::storeIndex(kSilentStore)] = silentPath;
  win.event([&] { w.cTotal->setChecked(true); });
  const std::size_t boxes = win.shown().size();
  const auto start = Clock::now();
  win.event([&] { w.ExibirRodape(); });
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(kLimitSeconds + 2));
  ASSERT_EQ(win.shown().size(), boxes + 1) << "the silent store's error is shown";
  EXPECT_NE(win.shown().back().text.find("não respondeu em 2 segundos"), std::string::npos)
      << win.shown().back().text;
  EXPECT_GE(silent.accepted(), 1);
  // Its attach fails at the connect limit; the reader then closes its socket.
  const auto ended = Clock::now() + std::chrono::seconds(kLimitSeconds + 4);
  while (silent.open() > 0 && Clock::now() < ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(silent.open(), 0) << "the given-up reader still holds its connection";
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(NoAnswer, SheetAllStoresShowsTheErrorInTheStoresColumnAfterTheLimit) {
  const fs::path out = stores.folder() / "out.txt", err = stores.folder() / "err.txt";
  const std::string command = "PRELVANTO_EXE_DIR='" + stores.folderWithSlash() + "' PRELVANTO_CONNECT_TIMEOUT=" +
                              std::to_string(kLimitSeconds) + " '" PRELVANTO_CLI "' sheet --all-stores --code " +
                              std::to_string(kProduct) + " --json --user DEMO > '" + out.string() + "' 2> '" +
                              err.string() + "'";
  // The same command with the store failing at once: what the silent store
  // may add to it is the limit and a second.
  plugintest::setDbConfig(stores, kSilentStore, (stores.folder() / "missing" / "voq.fdb").string());
  const auto failingAtOnce = Clock::now();
  ASSERT_NE(std::system(command.c_str()), -1);
  const auto baseline = Clock::now() - failingAtOnce;

  plugintest::setDbConfig(stores, kSilentStore, silentPath);
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  EXPECT_LT(Clock::now() - start, baseline + kWithin);
  EXPECT_TRUE(WIFEXITED(status)) << slurp(err);
  const std::string json = slurp(out);
  EXPECT_GE(silent.accepted(), 1);
  // One sheet per store; the silent store's with its error, the others found.
  for (const stores::Store& store : stores::kStores) {
    const std::string head = "{\"store\":\"" + std::string(store.code) + "\",\"code\":" + std::to_string(kProduct);
    const std::size_t at = json.find(head);
    ASSERT_NE(at, std::string::npos) << store.code << "\n" << json << slurp(err);
    const std::string sheet = json.substr(at, json.find("{\"store\":", at + 1) - at);
    if (std::string(store.code) == kSilentStore) {
      EXPECT_NE(sheet.find("\"found\":false"), std::string::npos) << sheet;
      EXPECT_NE(sheet.find("\"error\":"), std::string::npos) << sheet;
    } else {
      EXPECT_NE(sheet.find("\"found\":true"), std::string::npos) << sheet;
      EXPECT_EQ(sheet.find("\"error\":"), std::string::npos) << sheet;
    }
  }
}

TEST_F(NoAnswer, PickingAStoreWhoseServerFrozeFailsAfterTheLimitAndWorksOnceItIsBack) {
  const std::string why = dbtest::LocalServer::unavailableReason();
  if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
  dbtest::LocalServer server;
  const std::string prefix = server.databaseName("").substr(0, server.databaseName("").find(':') + 1);
  const std::string served = prefix + stores.storePath("TABRELIO");
  plugintest::setDbConfig(stores, "TABRELIO", served);
  const std::string password = server.password() + "d";
  reliabilitytest::execAsSysdba(server, served, "create user DEMO password '" + password + "'");
  {
    MainWindow clerk(stores, plugintest::hostOpening());
    auto& w = clerk.w();
    w.AIBVOQ.params() = {"user_name=DEMO", "password=" + password};
    clerk.pickStore("TABRELIO");
    ASSERT_EQ(w.AIBVOQ.databaseName(), served);
    clerk.pickStore("BRAVON");  // TABRELIO's attachment is kept for the next pick
    const std::size_t boxes = clerk.shown().size();

    ASSERT_EQ(::kill(server.processId(), SIGSTOP), 0);
    const auto start = Clock::now();
    clerk.pickStore("TABRELIO");
    const auto took = Clock::now() - start;
    ::kill(server.processId(), SIGCONT);
    EXPECT_LT(took, kWithin);
    ASSERT_EQ(clerk.shown().size(), boxes + 1);
    EXPECT_NE(clerk.shown().back().text.find("não respondeu em 2 segundos"), std::string::npos)
        << clerk.shown().back().text;
    EXPECT_EQ(w.eLojas->text(), "BRAVON");

    clerk.pickStore("TABRELIO");
    EXPECT_EQ(w.AIBVOQ.databaseName(), served);
    EXPECT_TRUE(w.AIBVOQ.connected());
    EXPECT_EQ(clerk.shown().size(), boxes + 1) << "the server answers again";
  }
  db::Database::closeAllKept();
}

TEST_F(NoAnswer, AProductLoadOnAServerThatFrozeInTheMiddleFailsAfterTheLimit) {
  const std::string why = dbtest::LocalServer::unavailableReason();
  if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
  dbtest::LocalServer server;
  const std::string direct = server.remoteName(stores.storePath("TABRELIO"));
  dbtest::FreezingRelay relay(dbtest::FreezingRelay::portOf(direct));
  const std::string relayed = relay.databaseName(stores.storePath("TABRELIO"));
  plugintest::setDbConfig(stores, "TABRELIO", relayed);
  const std::string password = server.password() + "d";
  reliabilitytest::execAsSysdba(server, direct, "create user DEMO password '" + password + "'");
  {
    MainWindow clerk(stores, plugintest::hostOpening());
    auto& w = clerk.w();
    w.AIBVOQ.params() = {"user_name=DEMO", "password=" + password};
    clerk.pickStore("TABRELIO");
    ASSERT_EQ(w.AIBVOQ.databaseName(), relayed);
    clerk.load(kProduct);
    ASSERT_EQ(w.eCodigo->text(), std::to_string(kProduct));
    clerk.focus(*w.eCodigo);
    clerk.event([&] {
      w.eCodigo->selectAll();
      w.typeText(std::to_string(kProduct));
    });
    clerk.boxesSinceLastLook();

    relay.freeze();
    const auto start = Clock::now();
    clerk.press(ui::Key::Enter);  // the product's load: one action, one limit
    EXPECT_LT(Clock::now() - start, kWithin);
    EXPECT_GT(relay.swallowed(), 0) << "the window's statement did reach the relay";
    const auto boxes = clerk.boxesSinceLastLook();
    ASSERT_FALSE(boxes.empty()) << "the store's error is shown";
    // The handlers of the same key after the first do not wait again: the
    // server that did not answer is reported at once.
    for (const std::string& box : boxes)
      EXPECT_NE(box.find("O servidor do banco de dados " + relayed + " não respondeu em 2 segundos."),
                std::string::npos)
          << box;
  }
  db::Database::closeAllKept();
}

}  // namespace
