// The store's database behind a real Firebird server that is restarted,
// stopped and started again while the window is open (tests/db/LocalServer:
// a private server on loopback). The store TABRELIO is on the server; the
// other databases stay embedded.
//
// - A restart between two actions is not seen: the kept attachment found
//   broken is attached again before the read, the product loads with the
//   rows the server has now, and F5 saves.
// - While the server is away every action shows one box, not two.
// - A server stopped in the middle of a save run: the box and the log say
//   which products were written and which not, and that is what the
//   database holds; repeating F5 once the server is back completes it.
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "LocalServer.h"
#include "ServerSql.h"
#include "PluginFiles.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Environment.h"
#include "plugin/ErrorReport.h"
#include "schema/DemoCatalogue.h"
#include "support/StoreFixture.h"
#include "workspace/TFormPrincipal.h"

namespace reliabilitytest {
namespace {

constexpr int kProduct = schema::demo::kWalkThrough;
constexpr int kCod60 = 6234567;
constexpr int kCod90 = 9234567;

// TABRELIO's file of the fixture served by a private server, with the
// window's user DEMO on it (a password made for the run).
struct ServedStore {
  ServedStore() {
    const std::string prefix = server.databaseName("").substr(0, server.databaseName("").find(':') + 1);
    name = prefix + stores.storePath("TABRELIO");
    plugintest::setDbConfig(stores, "TABRELIO", name);
    password = server.password() + "d";
    exec("create user DEMO password '" + password + "'");
  }
  ~ServedStore() { db::Database::closeAllKept(); }

  void exec(const std::string& sql, const IntParams& ints = {}) const {
    execAsSysdba(server, name, sql, ints);
  }
  double number(const std::string& sql, long long code) const {
    return numberAsSysdba(server, name, sql, {{"c", code}});
  }

  testsupport::StoreFixture stores;
  dbtest::LocalServer server;
  std::string name, password;
};

bool connectionText(const std::string& box) {
  for (const char* text : {"Error reading data from the connection", "Error writing data to the connection",
                           "Unable to complete network request to host", "connection shutdown",
                           "Connection lost to database"})
    if (box.find(text) != std::string::npos) return true;
  return false;
}

TEST(ServerRestart, ARestartBetweenTwoActionsIsNotSeenAndWhileTheServerIsAwayEachActionShowsOneBox) {
  const std::string why = dbtest::LocalServer::unavailableReason();
  if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
  ServedStore store;
  testsupport::MainWindow clerk(store.stores, plugintest::hostOpening());
  auto& w = clerk.w();
  w.AIBVOQ.params() = {"user_name=DEMO", "password=" + store.password};
  clerk.pickStore("TABRELIO");
  clerk.load(kProduct);
  clerk.boxesSinceLastLook();

  // The window is idle while the server restarts; meanwhile someone else
  // changes the product's price.
  store.server.stop();
  store.server.start();
  store.exec("update Produtos set Bravon2 = 177 where Codigo = :c", {{"c", kProduct}});
  const auto errors = plugin::ErrorsReported();
  const auto attachment = w.AIBVOQ.attachmentId();
  clerk.load(kProduct);
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_EQ(plugin::ErrorsReported(), errors) << plugin::LastErrorReported();
  EXPECT_NE(w.AIBVOQ.attachmentId(), attachment) << "attached again";
  EXPECT_EQ(w.vlAtual2->text(), "177,00") << "the rows the server has now";

  clerk.fill("VlCalculado2", "181,00");
  clerk.press(ui::Key::F5);
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_EQ(plugin::ErrorsReported(), errors) << plugin::LastErrorReported();
  EXPECT_EQ(store.number("select Bravon2 from Produtos where Codigo = :c", kProduct), 181.0);

  // Away: each action shows the client's text once; the activation after
  // the box fails the same way and is logged only.
  store.server.stop();
  for (int action = 0; action < 2; ++action) {
    clerk.load(kProduct);
    const auto boxes = clerk.boxesSinceLastLook();
    ASSERT_EQ(boxes.size(), 1u) << "action " << action << ": " << (boxes.empty() ? "" : boxes[1]);
    EXPECT_TRUE(connectionText(boxes[0])) << boxes[0];
  }
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(store.stores));
  EXPECT_EQ(log.find(store.password), std::string::npos) << "no password in the log";

  // Back: the next action works without a box.
  store.server.start();
  clerk.load(kProduct);
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_EQ(w.vlAtual2->text(), "181,00");
  clerk.pickStore("BRAVON");
}

// The run's wait for the held record (PRELVANTO_LOCK_TIMEOUT), far longer
// than a busy machine takes to see the wait and stop the server (up to 5 s
// for a server that does not end on SIGTERM).
constexpr int kLockSeconds = 60;

// Stops the server once the window's user has a statement on "Calculo"
// running on it: that statement waits for the row that `blocker` holds.
// It watches while the run runs (until it is destroyed, after F5 returned);
// a run that never waits there ends by itself, so the watch's own limit is
// only there should F5 not return.
class StopWhenBlocked {
 public:
  explicit StopWhenBlocked(ServedStore& store) : store_(store) {
    thread_ = std::thread([this] {
      db::Database watch;
      watch.setDatabaseName(store_.name);
      watch.params() = store_.server.params();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * kLockSeconds);
      while (!done_ && std::chrono::steady_clock::now() < deadline) {
        try {
          watch.connect();
          db::Transaction t(watch);
          db::Query q(t);
          q.setSql(
              "select count(*) from MON$STATEMENTS s join MON$ATTACHMENTS a on a.MON$ATTACHMENT_ID = "
              "s.MON$ATTACHMENT_ID where a.MON$USER = 'DEMO' and s.MON$STATE = 1 and s.MON$SQL_TEXT "
              "containing 'Into Calculo'");
          q.open();
          const bool blocked = q.field(0).asInt() > 0;
          q.close();
          t.commit();
          if (blocked) {
            watch.disconnect();
            db::Database::closeAllKept();
            stopped_ = true;
            store_.server.stop();
            return;
          }
        } catch (const db::DbError&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~StopWhenBlocked() {
    done_ = true;
    thread_.join();
  }
  bool stopped() const { return stopped_; }

 private:
  ServedStore& store_;
  std::atomic<bool> done_{false}, stopped_{false};
  std::thread thread_;
};

TEST(ServerRestart, AServerStoppedInTheMiddleOfASaveRunToldWhatWasWrittenAndF5CompletesIt) {
  const std::string why = dbtest::LocalServer::unavailableReason();
  if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
  // The run waits on the held record until the server is stopped, however
  // long a busy machine takes to stop it: the stop takes up to 5 s, as
  // long as the usual lock limit, so with that limit the wait could end
  // first (a lock conflict instead of the stopped server).
  platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", std::to_string(kLockSeconds));
  struct Restore {
    ~Restore() { platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", std::nullopt); }
  } restore;
  ServedStore store;
  // Marks of the rows before the run: every calculation record by 'ANTES',
  // every level-2 price 0,01.
  store.exec("update Calculo set Usuario = 'ANTES'");
  store.exec("update Produtos set Bravon2 = 0.01 where Codigo between 5000000 and 9999999");
  const auto written = [&](long long code) {
    return store.number("select Bravon2 from Produtos where Codigo = :c", code) != 0.01;
  };
  const auto recorded = [&](long long code) {
    return store.number("select count(*) from Calculo where Codigo = :c and Usuario = 'DEMO'", code) > 0;
  };

  testsupport::MainWindow clerk(store.stores, plugintest::hostOpening());
  auto& w = clerk.w();
  w.AIBVOQ.params() = {"user_name=DEMO", "password=" + store.password};
  clerk.pickStore("TABRELIO");
  clerk.load(kProduct);
  clerk.fill("VlCalculado2", "181,00");
  clerk.boxesSinceLastLook();

  std::string box;
  {
    // Another user holds the 60 000 product's calculation record: the run
    // writes that product's row, then waits on its record, and the server
    // stops there.
    db::Database other;
    other.setDatabaseName(store.name);
    other.params() = store.server.params();
    other.connect();
    db::Transaction holding(other);
    db::Query hold(holding);
    hold.setSql("update or insert into Calculo (Codigo, Usuario) values (:c, 'OUTRO') matching (Codigo)");
    hold.param("c").setInt(kCod60);
    hold.execute();
    StopWhenBlocked stop(store);
    clerk.press(ui::Key::F5);
    const auto boxes = clerk.boxesSinceLastLook();
    ASSERT_TRUE(stop.stopped()) << "the run never waited on the held record: "
                                << (boxes.empty() ? std::string("no box") : boxes[0]);
    ASSERT_GE(boxes.size(), 1u);
    box = boxes[0];
  }
  store.server.start();

  // The system's own message first, then what was written.
  EXPECT_TRUE(connectionText(box)) << box;
  const auto line = [&](const std::string& head) {
    const auto at = box.find(head);
    return at == std::string::npos ? std::string() : box.substr(at + head.size(), box.find('\n', at) - at - head.size());
  };
  EXPECT_NE(box.find("Gravação interrompida na loja TABRELIO."), std::string::npos) << box;
  EXPECT_NE(line("Gravados (produto e cálculo): ").find(std::to_string(kProduct)), std::string::npos) << box;
  EXPECT_EQ(line("Gravado só o produto, sem o registro de cálculo: "), std::to_string(kCod60)) << box;
  EXPECT_NE(line("Não gravados: ").find(std::to_string(kCod90)), std::string::npos) << box;
  EXPECT_EQ(line("Retirada das tabelas 90000: "), "não feita") << box;
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(store.stores));
  EXPECT_NE(log.find("interrompida na loja TABRELIO"), std::string::npos) << "the log says it too";

  // What the box says is what the database holds.
  EXPECT_EQ(store.number("select Bravon2 from Produtos where Codigo = :c", kProduct), 181.0);
  EXPECT_TRUE(recorded(kProduct));
  EXPECT_TRUE(written(kCod60)) << "its product row was written";
  EXPECT_FALSE(recorded(kCod60)) << "the held record was not written";
  EXPECT_FALSE(written(kCod90));
  EXPECT_FALSE(recorded(kCod90));
  EXPECT_GT(store.number("select count(*) from Tabela where Promocao = '90000' and 0 = :c", 0), 0)
      << "the purge did not run";

  // F5 again, with the server back: the run completes.
  clerk.boxesSinceLastLook();
  const auto errors = plugin::ErrorsReported();
  clerk.press(ui::Key::F5);
  EXPECT_EQ(plugin::ErrorsReported(), errors) << plugin::LastErrorReported();
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_TRUE(recorded(kCod60));
  EXPECT_TRUE(written(kCod90));
  EXPECT_TRUE(recorded(kCod90));
  EXPECT_EQ(store.number("select count(*) from Tabela where Promocao = '90000' and 0 = :c", 0), 0)
      << "the purge ran this time";
  clerk.pickStore("BRAVON");
}

}  // namespace
}  // namespace reliabilitytest
