// Statements kept prepared per attachment and text, and the attachment's
// kept reading transaction, observed through the engine's own monitoring
// tables and through what a second connection sees.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "TempDatabase.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"

namespace {

// Each text carries a marker comment, so that the monitoring tables tell its
// statements from every other.
constexpr const char* kSelectName = "select /* kept-name */ name from item where id = :id";

// db is declared after temp and so is destroyed before it. The tests look at db's attachment and
// open further connections where a second view is needed.
class KeptStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.run("create table item (id integer not null primary key, name varchar(40))");
    temp.run("insert into item values (1, 'one')");
    temp.run("insert into item values (2, 'two')");
    temp.connect(db);
  }

  // The statements allocated on db's attachment whose text holds `marker`
  // (prepared and idle ones included), seen in a fresh monitoring snapshot.
  std::set<long long> statementsWith(const std::string& marker) {
    // A transaction of its own gives the fresh snapshot. The marker goes in as a parameter, so
    // this query's own text does not hold it and is not counted.
    db::Transaction look(db);
    db::Query q(look);
    q.setSql(
        "select mon$statement_id from mon$statements where mon$attachment_id = current_connection "
        "and mon$sql_text containing :marker");
    q.param("marker").setString(marker);
    // Returned as ids, not as a number, so that a test can tell a statement that stayed from one
    // that was prepared again.
    std::set<long long> ids;
    for (q.open(); !q.eof(); q.next()) ids.insert(q.field(0).asInt());
    look.commit();
    return ids;
  }

  // Sets the text anew on every call, which is what puts the reuse to the test, and closes the
  // cursor so that the statement is idle for the next query. The transaction stays open.
  static std::string nameOf(db::Query& q, long long id) {
    q.setSql(kSelectName);
    q.param("id").setInt(id);
    q.open();
    std::string name = q.eof() ? "(none)" : q.field(0).asString();
    q.close();
    return name;
  }

  // Two equal numbers mean the same engine transaction. It replaces the query's text, so the
  // caller has to set its own again.
  static long long transactionNumber(db::Query& q) {
    q.setSql("select current_transaction from rdb$database");
    q.open();
    const long long n = q.field(0).asInt();
    q.close();
    return n;
  }

  static std::string errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const db::DbError& e) {
      return e.what();
    }
    return "no error";
  }

  dbtest::TempDatabase temp;
  db::Database db;
};

TEST_F(KeptStatementTest, ATextIsPreparedOncePerAttachmentWhateverQuerySetsIt) {
  db::Transaction a(db), b(db);
  db::Query qa(a), qb(b);
  // Six readings by two queries in two transactions. Each one closes its cursor before the next
  // begins, so a single statement can serve them all.
  for (int round = 0; round < 3; ++round) {
    db::restart(qa, a);
    EXPECT_EQ(nameOf(qa, 1), "one");
    db::restart(qb, b);
    EXPECT_EQ(nameOf(qb, 2), "two");
  }
  const std::set<long long> prepared = statementsWith("kept-name");
  EXPECT_EQ(prepared.size(), 1u);

  // Another text on the same query in between, and transactions ended.
  qa.setSql("select 1 from rdb$database");
  qa.open();
  a.commit();
  b.commit();
  EXPECT_EQ(nameOf(qa, 2), "two");
  // Compares the ids: a statement dropped and prepared again would also give one entry, but
  // another id.
  EXPECT_EQ(statementsWith("kept-name"), prepared);
}

TEST_F(KeptStatementTest, TwoQueriesReadingTheSameTextAtOnceEachHaveTheirOwnStatement) {
  db::Transaction tra(db);
  db::Query first(tra), second(tra);
  first.setSql(kSelectName);
  first.param("id").setInt(1);
  // Left open on purpose: its statement is busy when the second query asks for the same text.
  first.open();
  second.setSql(kSelectName);
  second.param("id").setInt(2);
  second.open();
  EXPECT_EQ(first.field(0).asString(), "one");
  EXPECT_EQ(second.field(0).asString(), "two");
  // The first has one row and ends here; on a shared statement the second would lose its row as
  // well.
  first.next();
  EXPECT_TRUE(first.eof());
  EXPECT_EQ(second.field(0).asString(), "two");
  tra.commit();
  EXPECT_EQ(statementsWith("kept-name").size(), 2u);  // both kept for the next readers
}

TEST_F(KeptStatementTest, AReattachedConnectionPreparesItsTextsAgain) {
  db::Transaction tra(db);
  db::Query q(tra);
  EXPECT_EQ(nameOf(q, 1), "one");
  tra.commit();
  const auto before = db.attachmentId();
  db.reconnectFresh();
  ASSERT_NE(db.attachmentId(), before);
  // The look-up covers the current attachment, and the fresh one has prepared nothing with this
  // marker yet.
  EXPECT_TRUE(statementsWith("kept-name").empty());
  EXPECT_EQ(nameOf(q, 2), "two");
  tra.commit();
  EXPECT_EQ(statementsWith("kept-name").size(), 1u);
}

TEST_F(KeptStatementTest, KeptStatementsDoNotStandInTheWayOfAMetadataChange) {
  temp.run("create table scratch (id integer)");
  db::Database other;
  temp.connect(other);
  // Leaves an idle statement on the table in both attachments, since one kept by another
  // connection could block the drop just as well as db's own.
  for (db::Database* d : {&db, &other}) {
    db::Transaction tra(*d);
    db::Query q(tra);
    q.setSql("select /* kept-scratch */ count(*) from scratch");
    q.open();
    tra.commit();
  }
  // Confirms that a statement really is kept on db's attachment; without one the drop would prove
  // nothing.
  ASSERT_EQ(statementsWith("kept-scratch").size(), 1u);
  db::Transaction tra(db);
  db::Query drop(tra);
  drop.setSql("drop table scratch");
  drop.execute();
  tra.commit();
  EXPECT_TRUE(statementsWith("kept-scratch").empty());
  drop.setSql("select count(*) from rdb$relations where rdb$relation_name = 'SCRATCH'");
  drop.open();
  EXPECT_EQ(drop.field(0).asInt(), 0);
}

TEST_F(KeptStatementTest, AReadingPairSeesLaterCommitsWithoutATransactionOfItsOwn) {
  db::Transaction tra(db);
  db::Query q(tra);
  db::restartForReading(q, tra);
  // Remembered to show further down that the later commit is seen in this very transaction and not
  // in a new one.
  const long long reading = transactionNumber(q);
  EXPECT_EQ(nameOf(q, 1), "one");

  db::Database writer;
  temp.connect(writer);
  db::Transaction w(writer);
  db::Query update(w);
  update.setSql("update item set name = 'uno' where id = 1");
  update.execute();
  db::restartForReading(q, tra);
  EXPECT_EQ(nameOf(q, 1), "one");  // not committed yet
  w.commit();

  db::restartForReading(q, tra);
  EXPECT_EQ(nameOf(q, 1), "uno");
  EXPECT_EQ(transactionNumber(q), reading);

  // A pair of its own transaction, restarted, gets a new one every time.
  db::restart(q, tra);
  const long long own = transactionNumber(q);
  EXPECT_NE(own, reading);
  db::restart(q, tra);
  EXPECT_NE(transactionNumber(q), own);
}

TEST_F(KeptStatementTest, WritingInAReadingPairFailsAndARestartWrites) {
  db::Transaction tra(db);
  db::Query q(tra);
  db::restartForReading(q, tra);
  q.setSql("update item set name = 'dos' where id = 2");
  EXPECT_NE(errorOf([&] { q.execute(); }).find("read-only"), std::string::npos);
  db::restart(q, tra);
  // The text set before the restart is still there, so the same update runs again, this time in a
  // transaction that can write.
  q.execute();
  tra.commit();
  db::restartForReading(q, tra);
  EXPECT_EQ(nameOf(q, 2), "dos");
}

TEST_F(KeptStatementTest, EndingOneReaderLeavesTheOthersReading) {
  db::Transaction one(db), two(db);
  db::Query all(one), single(two);
  db::restartForReading(all, one);
  all.setSql("select name from item order by id");
  all.open();
  db::restartForReading(single, two);
  EXPECT_EQ(nameOf(single, 2), "two");
  // Both pairs read in the attachment's one kept transaction. Ending it for real here would close
  // the other pair's cursor, which is still on its first row.
  two.commit();
  ASSERT_TRUE(all.active());
  EXPECT_EQ(all.field(0).asString(), "one");
  all.next();
  EXPECT_EQ(all.field(0).asString(), "two");
  one.commit();
  EXPECT_FALSE(all.active());
}

TEST_F(KeptStatementTest, AKeptAttachmentWithItsReadingTransactionStillDetaches) {
  const std::string other = temp.create("other.fdb");
  db::Database d;
  d.params() = dbtest::TempDatabase::params();
  d.setDatabaseName(other);
  d.connect();
  {
    // The block ends the pair before the disconnect; what remains open on the attachment is its
    // kept reading transaction.
    db::Transaction tra(d);
    db::Query q(tra);
    db::restartForReading(q, tra);
    q.setSql("select count(*) from rdb$database");
    q.open();
    EXPECT_EQ(q.field(0).asInt(), 1);
  }
  d.disconnect();
  // The disconnect left the attachment in the pool, and the file cannot be dropped while it is
  // attached. The drop succeeds only if that attachment can be closed despite its reading
  // transaction.
  EXPECT_EQ(errorOf([&] { db::Database::dropDatabase(other, dbtest::TempDatabase::params()); }), "no error");
}

// A pair restarted while it still holds writes it did not commit (a writer
// that stopped between its statement and its commit): the next statement's
// restart rolls them back instead of committing them on its way, for both
// kinds of restart; what the pair had committed stays.
struct PendingWriteCase {
  const char* name;
  void (*restart)(db::Query&, db::Transaction&);
};

// KeptStatementTest is a plain fixture, so the parameter comes in through WithParamInterface.
class PendingWriteTest : public KeptStatementTest, public ::testing::WithParamInterface<PendingWriteCase> {};

TEST_P(PendingWriteTest, ARestartRollsBackWritesThePairDidNotCommit) {
  db::Transaction tra(db);
  db::Query q(tra);
  db::restart(q, tra);
  q.setSql("update item set name = 'kept' where id = 1");
  q.execute();
  // Row 1 is committed and row 2 below is not, so the test can tell a rollback of the pending
  // write from a loss of both.
  tra.commit();
  db::restart(q, tra);
  q.setSql("update item set name = 'pending' where id = 2");
  q.execute();
  ASSERT_TRUE(tra.holdsWrites());

  GetParam().restart(q, tra);
  EXPECT_FALSE(tra.holdsWrites());
  EXPECT_EQ(nameOf(q, 2), "two");

  // The pair's own view is not enough: a second connection shows what was really committed.
  db::Database other;
  temp.connect(other);
  db::Transaction look(other);
  db::Query seen(look);
  look.start();
  EXPECT_EQ(nameOf(seen, 1), "kept");
  EXPECT_EQ(nameOf(seen, 2), "two");
}

const PendingWriteCase kPendingWriteCases[] = {
    {"Restart", [](db::Query& q, db::Transaction& t) { db::restart(q, t); }},
    {"RestartForReading", [](db::Query& q, db::Transaction& t) { db::restartForReading(q, t); }},
};

// Lets gtest print the case by its name instead of its bytes; it is found because it stands in the
// namespace of the type.
void PrintTo(const PendingWriteCase& c, std::ostream* os) { *os << c.name; }

// The name becomes the end of the test's name, as in
// Kinds/PendingWriteTest.ARestartRollsBackWritesThePairDidNotCommit/Restart, so it must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, PendingWriteTest, ::testing::ValuesIn(kPendingWriteCases),
                         [](const ::testing::TestParamInfo<PendingWriteCase>& info) { return info.param.name; });

}  // namespace
