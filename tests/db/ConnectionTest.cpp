/*
 * Checks which attachment a db::Database gets when it connects, what stays in the pool when it
 * disconnects, and how transactions and queries behave when their connection is replaced, lost or
 * refused. Attachments are told apart by attachmentId(): the same number again means the same
 * attachment was reused. The pool is shared by the Database objects of the process, so a step on
 * one object can change what another one is handed, and the order of disconnects decides what is
 * kept. The later tests turn to lock conflicts between two connections and to the exact texts and
 * codes carried by DbError.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <ibase.h>

#include "TempDatabase.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace {

// A fixture is built for each test, so item starts with the single row 1; a count of 1 later means
// that nothing more was committed.
class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.run("create table item (id integer not null primary key, name varchar(40))");
    temp.run("insert into item values (1, 'one')");
  }
  // Reads in a transaction of its own, so it sees committed rows and not those pending in a
  // caller's transaction. The text of where is appended as it is and has to bring the word "where"
  // itself.
  long long count(db::Database& db, const std::string& where = "") {
    db::Transaction tra(db);
    db::Query q(tra);
    q.setSql("select count(*) from item " + where);
    q.open();
    return q.field(0).asInt();
  }
  // Starts the transaction if it is not active and leaves it open: the change and its row lock
  // last until the caller commits, rolls back or disconnects.
  static void execute(db::Transaction& tra, const std::string& sql) {
    db::Query q(tra);
    q.setSql(sql);
    q.execute();
  }
  // Turns a missing exception into the text "no error", so that a comparison with the expected
  // message fails and shows it. Exceptions other than DbError pass through.
  static std::string errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const db::DbError& e) {
      return e.what();
    }
    return "no error";
  }
  dbtest::TempDatabase temp;
};

TEST_F(ConnectionTest, SwitchingBackAndForthReusesKeptAttachments) {
  const std::string other = temp.create("other.fdb");
  db::Database db;
  db.params() = dbtest::TempDatabase::params();
  db.setDatabaseName(temp.path());
  db.connect();
  const auto first = db.attachmentId();
  db.disconnect();
  db.setDatabaseName(other);
  db.connect();
  const auto second = db.attachmentId();
  EXPECT_NE(first, second);
  // Both attachments exist by now, so each further switch must find the one of its file in the
  // pool; a new attachment would show as a third id.
  for (int i = 0; i < 3; ++i) {
    db.disconnect();
    db.setDatabaseName(temp.path());
    db.connect();
    EXPECT_EQ(db.attachmentId(), first);
    EXPECT_EQ(count(db), 1);
    db.disconnect();
    db.setDatabaseName(other);
    db.connect();
    EXPECT_EQ(db.attachmentId(), second);
  }
}

TEST_F(ConnectionTest, DifferentParametersNeverShareAnAttachment) {
  db::Database db;
  temp.connect(db);
  const auto sysdba = db.attachmentId();
  db.disconnect();
  // Same file, other parameters: the attachment just released must not be taken. Going back to the
  // first parameters below finds it still kept.
  db.params() = {"user_name=SYSDBA", "password=other"};
  db.connect();
  EXPECT_NE(db.attachmentId(), sysdba);
  db.disconnect();
  db.params() = dbtest::TempDatabase::params();
  db.connect();
  EXPECT_EQ(db.attachmentId(), sysdba);
}

// The engine's page cache of the attachment in use, as it reports it.
long long pageBuffersOf(db::Database& db) {
  // The transaction is new for each call because the monitoring tables keep showing the snapshot
  // of their first reading until the transaction ends.
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("select mon$page_buffers from mon$database");
  q.open();
  return q.field(0).asInt();
}

TEST_F(ConnectionTest, APageCacheOfItsOwnIsKeptApartAndChangesNoResult) {
  db::Database plain;
  temp.connect(plain);
  const long long usual = pageBuffersOf(plain);
  const auto plainAttachment = plain.attachmentId();
  plain.disconnect();

  db::Database cached;
  // Has to come before the connect: once connected, the same call throws, as checked below.
  cached.setPageBuffers(4000);
  temp.connect(cached);
  EXPECT_NE(cached.attachmentId(), plainAttachment) << "a kept attachment of another cache size is not taken";
  EXPECT_EQ(pageBuffersOf(cached), 4000);
  // Without this the check for 4000 would prove nothing, since the default could happen to be that
  // size.
  EXPECT_NE(usual, 4000);
  EXPECT_THROW(cached.setPageBuffers(100), db::DbError);
  const auto cachedAttachment = cached.attachmentId();
  EXPECT_EQ(count(cached), 1);

  // What another attachment commits is seen at once through the cache.
  temp.run("insert into item values (2, 'two')");
  EXPECT_EQ(count(cached), 2);
  db::Database::closeAllKept();  // plain's: the cached one is then the only one to the file
  cached.disconnect();
  cached.connect();
  EXPECT_EQ(cached.attachmentId(), cachedAttachment) << "kept for the same cache size";
  temp.run("update item set name = 'uno' where id = 1");
  {
    db::Transaction tra(cached);
    db::Query q(tra);
    q.setSql("select name from item where id = 1");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "uno");
  }
  cached.disconnect();
  plain.connect();
  EXPECT_NE(plain.attachmentId(), cachedAttachment) << "a kept attachment of another cache size is not taken";
  // The size belonged to the other attachment and did not stick to the file: a plain connection
  // reports the usual one again.
  EXPECT_EQ(pageBuffersOf(plain), usual);
}

// Two connections to one embedded file at once, as the window and a reader
// of the chain total on another thread are: when both let go, one
// attachment is kept, not two; with the other one gone first, the second
// is kept as before.
TEST_F(ConnectionTest, OneEmbeddedFileIsKeptOnOneAttachmentAtTheMost) {
  // The counts below are absolute, so anything earlier tests may have left in the pool has to go
  // first.
  db::Database::closeAllKept();
  db::Database window, reader;
  temp.connect(window);
  temp.connect(reader);
  ASSERT_NE(window.attachmentId(), reader.attachmentId());
  reader.disconnect();
  EXPECT_EQ(db::Database::keptCount(), 0u) << "the window's attachment is still in use";
  const auto windowAttachment = window.attachmentId();
  window.disconnect();
  EXPECT_EQ(db::Database::keptCount(), 1u);
  // The window's former attachment now serves the reader: a kept attachment is not tied to the
  // object that opened it. Taking it empties the pool again.
  reader.connect();
  EXPECT_EQ(reader.attachmentId(), windowAttachment);
  EXPECT_EQ(count(reader), 1);

  const std::string other = temp.create("other.fdb");
  db::Database elsewhere;
  elsewhere.params() = dbtest::TempDatabase::params();
  elsewhere.setDatabaseName(other);
  elsewhere.connect();
  elsewhere.disconnect();
  // The reader's attachment is in use and not counted, so the 1 is that of the other file. The
  // reader's disconnect then adds its own, 1 + 1 = 2: the limit of one holds per file, not for the
  // pool.
  EXPECT_EQ(db::Database::keptCount(), 1u) << "another file's attachment kept beside it";
  reader.disconnect();
  EXPECT_EQ(db::Database::keptCount(), 2u);
}

// Same file and same parameters, but both in use at once: a plain connect never shares a connected
// attachment, unlike connectBeside().
TEST_F(ConnectionTest, TwoConnectedDatabasesHaveTheirOwnAttachments) {
  db::Database a, b;
  temp.connect(a);
  temp.connect(b);
  EXPECT_NE(a.attachmentId(), b.attachmentId());
}

// A connection beside another is on its attachment, with transactions of
// its own, and stays there when the other switches away and back; while it
// is, no other thread is handed that attachment from the pool, and it goes
// without being kept.
TEST_F(ConnectionTest, AConnectionBesideAnotherSharesItsAttachmentAndStaysOnIt) {
  const std::string other = temp.create("other.fdb");
  db::Database window, beside;
  temp.connect(window);
  beside.connectBeside(window);
  const auto shared = window.attachmentId();
  EXPECT_EQ(beside.attachmentId(), shared);
  EXPECT_EQ(beside.databaseName(), window.databaseName());

  db::Transaction writing(window);
  execute(writing, "insert into item values (2, 'two')");
  EXPECT_EQ(count(beside), 1) << "its own transaction: the other's writes not committed yet";
  writing.commit();
  EXPECT_EQ(count(beside), 2);

  // The window lets go of the attachment while beside still uses it, so it must stay open.
  window.disconnect();
  window.setDatabaseName(other);
  window.connect();
  EXPECT_EQ(beside.attachmentId(), shared) << "the other switched away";
  std::uint64_t onAnotherThread = 0;
  // Needs a real second thread: on this one the window is handed the same attachment again further
  // down. The join comes before the id is read, so a plain variable will do.
  std::thread([&] {
    db::Database elsewhere;
    temp.connect(elsewhere);
    onAnotherThread = elsewhere.attachmentId();
  }).join();
  EXPECT_NE(onAnotherThread, shared) << "in use beside: not for another thread";
  window.disconnect();
  window.setDatabaseName(temp.path());
  window.connect();
  EXPECT_EQ(window.attachmentId(), shared) << "back on the same attachment";

  // Compared before and after instead of with a fixed number, because the switches above left
  // other attachments in the pool. The window is still on the shared one, so beside's leaving must
  // neither keep nor close it.
  const std::size_t kept = db::Database::keptCount();
  beside.disconnect();
  EXPECT_FALSE(beside.connected());
  EXPECT_EQ(db::Database::keptCount(), kept);
  EXPECT_EQ(count(window), 2);
}

TEST_F(ConnectionTest, ReconnectFreshAndCloseAllKeptAttachAnew) {
  db::Database db;
  temp.connect(db);
  const auto first = db.attachmentId();
  // Attaches anew although nothing about the name or parameters changed, where disconnect() and
  // connect() could return the same attachment.
  db.reconnectFresh();
  EXPECT_TRUE(db.connected());
  const auto second = db.attachmentId();
  EXPECT_NE(second, first);
  db.disconnect();
  // At least one, not exactly one: attachments of earlier tests may still be kept in the same
  // process.
  EXPECT_GE(db::Database::keptCount(), 1u);
  db::Database::closeAllKept();
  EXPECT_EQ(db::Database::keptCount(), 0u);
  db.connect();
  EXPECT_NE(db.attachmentId(), second);
  EXPECT_EQ(count(db), 1);
}

TEST_F(ConnectionTest, LostKeptAttachmentIsReplacedOnConnect) {
  db::Database db, admin;
  temp.connect(db);
  temp.connect(admin);
  long long serverId = 0;
  {
    db::Transaction tra(db);
    db::Query q(tra);
    // The delete from mon$attachments below needs the engine's own number of db's connection, so
    // it is asked for on that connection.
    q.setSql("select current_connection from rdb$database");
    q.open();
    serverId = q.field(0).asInt();
  }
  const auto kept = db.attachmentId();
  {
    // Another connection ends db's attachment, as a server restart would.
    db::Transaction tra(admin);
    db::Query q(tra);
    q.setSql("delete from mon$attachments where mon$attachment_id = :id");
    q.param("id").setInt(serverId);
    q.execute();
    EXPECT_EQ(q.rowsAffected(), 1);
    tra.commit();
  }
  // With the other one gone first, db's lost attachment is the one kept.
  admin.disconnect();
  db.disconnect();
  // Makes sure that the dead attachment really is in the pool; otherwise the connect below would
  // attach anew without having met it.
  ASSERT_EQ(db::Database::keptCount(), 1u);
  db.connect();
  EXPECT_NE(db.attachmentId(), kept);
  EXPECT_EQ(count(db), 1);
}

TEST_F(ConnectionTest, DisconnectRollsBackUncommittedWork) {
  db::Database db;
  temp.connect(db);
  db::Transaction tra(db);
  execute(tra, "insert into item values (2, 'two')");
  EXPECT_TRUE(tra.active());
  // The transaction is still active here, so the disconnect has to end it. Row 2 is gone
  // afterwards, and with row 3 added later the final count is 2, not 3.
  db.disconnect();
  EXPECT_FALSE(tra.active());
  db.connect();
  EXPECT_EQ(count(db), 1);
  // The transaction can be used again on the new connection.
  execute(tra, "insert into item values (3, 'three')");
  tra.commit();
  EXPECT_EQ(count(db), 2);
}

TEST_F(ConnectionTest, TwoTransactionsOnOneConnectionAreIndependent) {
  db::Database db;
  temp.connect(db);
  db::Transaction writer(db), reader(db);
  execute(writer, "insert into item values (2, 'two')");
  // Started by hand so that both transactions are active before the reader's first statement.
  reader.start();
  EXPECT_TRUE(writer.active());
  EXPECT_TRUE(reader.active());
  db::Query q(reader);
  q.setSql("select count(*) from item");
  q.open();
  EXPECT_EQ(q.field(0).asInt(), 1);
  writer.commit();
  q.open();  // read committed: sees the commit
  EXPECT_EQ(q.field(0).asInt(), 2);
  reader.rollback();
}

TEST_F(ConnectionTest, LockConflictWithoutWaitSaysDeadlock) {
  db::Database a, b;
  temp.connect(a);
  temp.connect(b);
  db::Transaction first(a), second(b);
  execute(first, "update item set name = 'a' where id = 1");
  // No waiting: the first transaction stays open on this same thread, so a statement that waited
  // for it without a limit would never return.
  second.setLockTimeout(0);
  const std::string message = errorOf([&] { execute(second, "update item set name = 'b' where id = 1"); });
  EXPECT_NE(message.find("deadlock"), std::string::npos) << message;
  EXPECT_NE(message.find("update conflicts with concurrent update"), std::string::npos) << message;
  try {
    // Run a second time because errorOf() gives the text alone, while the codes have to be read
    // from the exception. The failed update left the transaction usable, and the row is still
    // locked.
    execute(second, "update item set name = 'b' where id = 1");
    FAIL() << "no conflict";
  } catch (const db::DbError& e) {
    ASSERT_FALSE(e.gdsCodes().empty());
    EXPECT_EQ(e.gdsCodes().front(), isc_deadlock);
    EXPECT_EQ(e.sqlCode(), -913);
  }
}

TEST_F(ConnectionTest, LockTimeoutSaysDeadlock) {
  db::Database a, b;
  temp.connect(a);
  temp.connect(b);
  db::Transaction first(a), second(b);
  execute(first, "update item set name = 'a' where id = 1");
  // Nothing ends the first transaction during the wait, so the limit running out is what ends it,
  // and the message still has to say deadlock.
  second.setLockTimeout(1);
  const std::string message = errorOf([&] { execute(second, "update item set name = 'b' where id = 1"); });
  EXPECT_NE(message.find("deadlock"), std::string::npos) << message;
}

TEST_F(ConnectionTest, WaitingUpdateFailsWithDeadlockWhenTheOtherCommits) {
  db::Database a, b;
  temp.connect(a);
  temp.connect(b);
  db::Transaction first(a), second(b);
  execute(first, "update item set name = 'a' where id = 1");
  // The update blocks, so it needs its own thread. Without launch::async it might be deferred
  // until get(), after the commit, and would never wait.
  auto waiting = std::async(std::launch::async, [&] {
    return errorOf([&] { execute(second, "update item set name = 'b' where id = 1"); });
  });
  // Gives the other thread time to reach the locked row; the commit has to find it waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  first.commit();
  const std::string message = waiting.get();
  EXPECT_NE(message.find("deadlock"), std::string::npos) << message;
  // After the reconnect the error handler does, the user can repeat the action.
  b.reconnectFresh();
  db::Transaction again(b);
  execute(again, "update item set name = 'b' where id = 1");
  again.commit();
  EXPECT_EQ(count(b, "where name = 'b'"), 1);
}

TEST_F(ConnectionTest, QueryKeepsWorkingAcrossReconnectsAndSwitches) {
  const std::string other = temp.create("other.fdb");
  db::Database db;
  temp.connect(db);
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql("select count(*) from rdb$relations where rdb$relation_name = :name");
  const auto run = [&] {
    // Firebird stores the unquoted name item in upper case. The parameter is set in every run,
    // since the statement may have been prepared anew in between.
    q.param("name").setString("ITEM");
    q.open();
    const long long n = q.field(0).asInt();
    tra.commit();
    return n;
  };
  EXPECT_EQ(run(), 1);
  db.reconnectFresh();  // the statement's attachment is gone
  EXPECT_EQ(run(), 1);
  db.disconnect();
  // Drops the kept attachment of the first file too, so the last run below cannot fall back on it
  // or on a statement prepared there.
  db::Database::closeAllKept();
  db.setDatabaseName(other);
  db.connect();
  EXPECT_EQ(run(), 0);  // prepared again on the other database
  db.disconnect();
  db.setDatabaseName(temp.path());
  db.connect();
  EXPECT_EQ(run(), 1);
}

TEST_F(ConnectionTest, BadStatementGivesTheClientsMessage) {
  db::Database db;
  temp.connect(db);
  db::Transaction tra(db);
  try {
    execute(tra, "select * from no_such_table");
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    // The whole text is compared, line breaks included. Column 15 is where the table name starts:
    // "select " takes 7 characters, "* " 2 and "from " 5, 14 in all.
    EXPECT_EQ(std::string(e.what()),
              "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-NO_SUCH_TABLE\n"
              "-At line 1, column 15");
    EXPECT_EQ(e.sqlCode(), -204);
    ASSERT_FALSE(e.gdsCodes().empty());
    EXPECT_EQ(e.gdsCodes().front(), isc_dsql_error);
  }
}

TEST_F(ConnectionTest, WrongPathGivesTheClientsMessageAndStaysDisconnected) {
  db::Database db;
  db.setDatabaseName(temp.folder() + "missing.fdb");
  db.params() = dbtest::TempDatabase::params();
  const std::string message = errorOf([&] { db.connect(); });
  EXPECT_NE(message.find("I/O error during \"open\" operation for file \"" + temp.folder() +
                         "missing.fdb\""),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
  EXPECT_FALSE(db.connected());
  // An id of 0 stands for no attachment.
  EXPECT_EQ(db.attachmentId(), 0u);
}

TEST_F(ConnectionTest, MisuseIsReportedAsDbError) {
  db::Database db;
  EXPECT_EQ(errorOf([&] { db.attachment(); }), "Database not connected");
  db::Transaction tra(db);
  EXPECT_EQ(errorOf([&] { tra.start(); }), "Database not connected");
  // A misspelt name is accepted when the list is assigned and refused by connect(), which names it
  // in the message.
  db.params() = {"user_name=SYSDBA", "passwrod=secret"};
  db.setDatabaseName(temp.path());
  const std::string unknown = errorOf([&] { db.connect(); });
  EXPECT_EQ(unknown, "Unknown connection parameter 'passwrod'");
  db.params() = dbtest::TempDatabase::params();
  db.connect();
  EXPECT_EQ(errorOf([&] { db.setDatabaseName("other.fdb"); }),
            "Cannot change the database name while connected");
  db::Query q(tra);
  q.setSql("select 1 from rdb$database where 1 = :one");
  EXPECT_EQ(errorOf([&] { q.param("two"); }), "Parameter 'two' not found");
}

TEST_F(ConnectionTest, DestroyingTheDatabaseFirstLeavesTransactionsSafe) {
  auto db = std::make_unique<db::Database>();
  temp.connect(*db);
  db::Transaction tra(*db);
  db::Query q(tra);
  execute(tra, "insert into item values (2, 'two')");
  q.setSql("select * from item");
  q.open();
  // The database goes while a transaction with a pending insert and an open query still refer to
  // it. Both must be inactive at once, and their destructors run later without it.
  db.reset();
  EXPECT_FALSE(tra.active());
  EXPECT_FALSE(q.active());
}

}  // namespace
