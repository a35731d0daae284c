// The Firebird server stops in the middle of a save run. A private server on
// loopback (tests/db/LocalServer: its own configuration and security
// database, SYSDBA with a password made for the run) serves the store
// TABRELIO; the other databases stay embedded. The server is stopped when
// the run has written the product rows and starts the purge of the 90 000
// table: the error reaches TratarErro, is logged and shown, what was
// committed before stays, and once the server is back, picking the store
// again reconnects and the product is saved.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "LocalServer.h"
#include "ServerSql.h"
#include "PluginFiles.h"
#include "StatusHook.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "plugin/ErrorReport.h"
#include "schema/DemoCatalogue.h"
#include "support/StoreFixture.h"
#include "workspace/TFormPrincipal.h"

namespace reliabilitytest {
namespace {

namespace fs = std::filesystem;
constexpr int kProduct = schema::demo::kWalkThrough;
constexpr int kCod60 = 6234567;

TEST(ServerFault, AServerStoppedInASaveRunIsReportedAndTheStoreReconnectsWhenItIsBack) {
  const std::string why = dbtest::LocalServer::unavailableReason();
  if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
  testsupport::StoreFixture stores;
  dbtest::LocalServer server;
  // The server opens the fixture's own file of the store; nothing opens it
  // embedded while the server may have it.
  const std::string prefix = server.databaseName("").substr(0, server.databaseName("").find(':') + 1);
  const std::string tabrelio = prefix + stores.storePath("TABRELIO");
  plugintest::setDbConfig(stores, "TABRELIO", tabrelio);
  // The window's user on the server, with a password made for the run.
  const std::string password = server.password() + "d";
  {
    db::Database admin;
    admin.setDatabaseName(tabrelio);
    admin.params() = server.params();
    admin.connect();
    db::Transaction t(admin);
    db::Query q(t);
    q.setSql("create user DEMO password '" + password + "'");
    q.execute();
    t.commit();
  }

  testsupport::MainWindow clerk(stores, plugintest::hostOpening());
  auto& w = clerk.w();
  // The logged-in user's credentials, as the host gives them to CallProc.
  w.AIBVOQ.params() = {"user_name=DEMO", "password=" + password};
  clerk.pickStore("TABRELIO");
  ASSERT_EQ(w.AIBVOQ.databaseName(), tabrelio);
  clerk.load(kProduct);
  clerk.fill("VlCalculado2", "181,00");
  clerk.boxesSinceLastLook();
  const auto errors = plugin::ErrorsReported();

  {
    StatusHook stop(w, "Retirando as tabelas 90000", [&] { server.stop(); });
    clerk.press(ui::Key::F5);
    ASSERT_EQ(stop.fired(), 1);
  }
  // The failed purge, then, while the server is away, the return of the
  // connection to the store when the window is activated again after the
  // box: every error reached TratarErro and was shown and logged.
  const auto boxes = clerk.boxesSinceLastLook();
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(plugin::ErrorsReported(), errors + boxes.size());
  const std::string first = boxes[0].substr(0, boxes[0].find('\r'));
  // The client's text for a connection that went away.
  bool chain = false;
  for (const char* texto : {"Error reading data from the connection", "Error writing data to the connection",
                            "Unable to complete network request to host",
                            "connection shutdown", "Connection lost to database"})
    chain = chain || first.find(texto) != std::string::npos;
  EXPECT_TRUE(chain) << boxes[0];
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log.find("Tipo de Erro.........: EIBInterBaseError"), std::string::npos) << log;
  EXPECT_NE(log.find(first.substr(0, first.find('\n'))), std::string::npos) << log;
  EXPECT_EQ(log.find(password), std::string::npos) << "no password in the log";
  for (const auto& b : boxes) EXPECT_EQ(b.find(password), std::string::npos) << "no password in a box";

  server.start();
  // What the run committed before the server went is there.
  EXPECT_EQ(numberAsSysdba(server, tabrelio, "select Bravon2 from Produtos where Codigo = :c", {{"c", kProduct}}), 181.0);
  EXPECT_GT(numberAsSysdba(server, tabrelio, "select count(*) from log_calculo where Codigo = :c", {{"c", kCod60}}), 0);
  const std::string ninety = "select count(*) from Tabela where Promocao = '90000'";
  EXPECT_GT(numberAsSysdba(server, tabrelio, ninety), 0) << "the purge did not run";

  // The person picks the store again (another one, then this one) and saves.
  clerk.boxesSinceLastLook();
  clerk.pickStore("BRAVON");
  clerk.pickStore("TABRELIO");
  ASSERT_TRUE(w.AIBVOQ.connected());
  clerk.load(kProduct);
  clerk.fill("VlCalculado2", "183,00");
  const auto errorsBefore = plugin::ErrorsReported();
  clerk.boxesSinceLastLook();
  clerk.press(ui::Key::F5);
  EXPECT_EQ(plugin::ErrorsReported(), errorsBefore) << plugin::LastErrorReported();
  EXPECT_TRUE(clerk.boxesSinceLastLook().empty());
  EXPECT_EQ(numberAsSysdba(server, tabrelio, "select Bravon2 from Produtos where Codigo = :c", {{"c", kProduct}}), 183.0);
  EXPECT_EQ(numberAsSysdba(server, tabrelio, ninety), 0) << "the purge ran this time";
  clerk.pickStore("BRAVON");
  db::Database::closeAllKept();
}

}  // namespace
}  // namespace reliabilitytest
