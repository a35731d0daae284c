// Databases reached through a Firebird server on loopback ("host/port:path").
#include <gtest/gtest.h>

#include <memory>

#include "LocalServerSuite.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace {

class ServerTest : public dbtest::LocalServerSuite<> {
 protected:
  void SetUp() override {
    if (!server) GTEST_SKIP() << dbtest::LocalServer::unavailableReason();
    server->start();
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    name = server->databaseName(std::string(test->name()) + ".fdb");
    db::Database::createDatabase(name, server->params());
  }
  void TearDown() override {
    if (!server) return;
    db::Database::closeAllKept();
    server->start();
    try {
      db::Database::dropDatabase(name, server->params());
    } catch (const db::DbError&) {
    }
  }
  static long long currentConnection(db::Database& db) {
    db::Transaction tra(db);
    db::Query q(tra);
    q.setSql("select current_connection from rdb$database");
    q.open();
    return q.field(0).asInt();
  }
  std::string name;
};

TEST_F(ServerTest, ConnectsAndKeepsTheAttachment) {
  db::Database db;
  db.setDatabaseName(name);
  db.params() = server->params();
  db.connect();
  const long long serverSide = currentConnection(db);
  const auto kept = db.attachmentId();
  db.disconnect();
  db.connect();
  EXPECT_EQ(db.attachmentId(), kept);
  EXPECT_EQ(currentConnection(db), serverSide);
}

TEST_F(ServerTest, WrongPasswordGivesTheClientsMessageWithoutThePassword) {
  db::Database db;
  db.setDatabaseName(name);
  db.params() = {"user_name=SYSDBA", "password=wrong-" + server->password()};
  try {
    db.connect();
    FAIL() << "connected with a wrong password";
  } catch (const db::DbError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message,
              "Your user name and password are not defined. Ask your database administrator to "
              "set up a Firebird login.");
    EXPECT_EQ(message.find(server->password()), std::string::npos);
  }
  EXPECT_FALSE(db.connected());
}

TEST_F(ServerTest, StoppedServerDoesNotLeaveAStuckKeptAttachment) {
  db::Database db;
  db.setDatabaseName(name);
  db.params() = server->params();
  db.connect();
  const auto kept = db.attachmentId();
  db.disconnect();

  server->stop();
  try {
    db.connect();
    FAIL() << "connected with the server stopped";
  } catch (const db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Unable to complete network request to host"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(db.connected());

  server->start();
  db.connect();
  EXPECT_NE(db.attachmentId(), kept);
  EXPECT_GT(currentConnection(db), 0);
}

// The server restarts while the connection is idle: the next read attaches
// again, once, by itself and gives the new server's rows.
TEST_F(ServerTest, AReadAfterARestartAttachesAgainAndSucceeds) {
  db::Database db;
  db.setDatabaseName(name);
  db.params() = server->params();
  db.connect();
  db::Transaction tra(db);
  tra.start();  // left open, as a query and transaction pair leaves it
  const auto before = db.attachmentId();
  const auto reattaches = db::Database::reattachCount();
  server->stop();
  server->start();
  EXPECT_GT(currentConnection(db), 0);
  EXPECT_NE(db.attachmentId(), before);
  EXPECT_EQ(db::Database::reattachCount(), reattaches + 1);
  EXPECT_FALSE(tra.active()) << "it went with the old attachment";
  db.disconnect();
  db.connect();  // the dead attachment is not taken again
  EXPECT_GT(currentConnection(db), 0);
}

// A statement that writes is sent once: when the server goes with it
// uncommitted, the commit reports the loss, nothing is sent again, and the
// row is not there.
TEST_F(ServerTest, AWriteLostWithTheServerIsReportedAndNotRepeated) {
  db::Database db;
  db.setDatabaseName(name);
  db.params() = server->params();
  db.connect();
  {
    db::Transaction ddl(db);
    db::Query q(ddl);
    q.setSql("create table t (id integer)");
    q.execute();
    ddl.commit();
  }
  db::Transaction tra(db);
  db::Query insert(tra);
  insert.setSql("insert into t (id) values (1)");
  insert.execute();
  ASSERT_TRUE(tra.holdsWrites());
  server->stop();
  server->start();
  // A read on the same connection while the write is pending: the loss is
  // reported, not covered by a new attachment.
  db::Transaction other(db);
  db::Query read(other);
  read.setSql("select count(*) from t");
  try {
    read.open();
    FAIL() << "read on the lost attachment while a write was pending";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.connectionFailure()) << e.what();
  }
  try {
    tra.commit();
    FAIL() << "the lost write committed";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.connectionFailure()) << e.what();
  }
  EXPECT_FALSE(tra.active());
  // Now nothing is pending: the next read attaches again.
  read.open();
  EXPECT_EQ(read.field(0).asInt(), 0) << "the insert was not sent again";
}

// Stopped, not restarted: the read fails with the client's message once the
// one new attach fails too, and the connection is left disconnected.
TEST_F(ServerTest, AReadWhileTheServerIsAwayFailsWithTheClientsMessage) {
  db::Database db;
  db.setDatabaseName(name);
  db.params() = server->params();
  db.connect();
  server->stop();
  try {
    currentConnection(db);
    FAIL() << "read with the server stopped";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.connectionFailure()) << e.what();
    EXPECT_NE(std::string(e.what()).find("Unable to complete network request to host"), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(db.connected());
  server->start();
  db.connect();
  EXPECT_GT(currentConnection(db), 0);
}

}  // namespace
