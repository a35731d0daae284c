// A server that gave the attachment and then stops answering in the middle
// of a call (a relay in front of the private server that passes nothing on
// once frozen): each kind of call fails within the answer limit and a
// second with "O servidor do banco de dados ... não respondeu em N
// segundos.", instead of waiting for ever; a commit that got no answer is
// reported as one whose answer was lost (it may have been committed).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FreezingRelay.h"
#include "LocalServerSuite.h"
#include "db/Limits.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Environment.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAnswerSeconds = 2;

struct FrozenCase {
  const char* name;
  // Done before the relay freezes, then while it is frozen (must throw).
  std::function<void(db::Transaction&, db::Query&)> before, during;
  bool commitAnswerLost;
};

void nothing(db::Transaction&, db::Query&) {}

const FrozenCase kCases[] = {
    {"Select",
     [](db::Transaction& t, db::Query&) { t.start(); },
     [](db::Transaction&, db::Query& q) {
       q.setSql("select count(*) from rdb$relations");
       q.open();
     },
     false},
    {"Update",
     [](db::Transaction& t, db::Query&) { t.start(); },
     [](db::Transaction&, db::Query& q) {
       q.setSql("update t set v = v + 1");
       q.execute();
     },
     false},
    {"Commit",
     [](db::Transaction&, db::Query& q) {
       q.setSql("update t set v = v + 1");
       q.execute();
     },
     [](db::Transaction& t, db::Query&) { t.commit(); },
     true},
    {"TransactionStart", nothing, [](db::Transaction& t, db::Query&) { t.start(); }, false},
};

void PrintTo(const FrozenCase& c, std::ostream* os) { *os << c.name; }

class FrozenServer : public dbtest::LocalServerSuite<::testing::TestWithParam<FrozenCase>> {
 protected:
  void SetUp() override {
    if (!server) GTEST_SKIP() << dbtest::LocalServer::unavailableReason();
    // The answer limit is never shorter than the lock limit and a second.
    platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", "1");
    platform::setEnvironmentVariable("PRELVANTO_ANSWER_TIMEOUT", std::to_string(kAnswerSeconds));
    platform::setEnvironmentVariable("PRELVANTO_CONNECT_TIMEOUT", std::to_string(kAnswerSeconds));
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string file;
    for (char c : std::string(test->name())) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    direct = server->databaseName(file + ".fdb");
    db::Database::createDatabase(direct, server->params());
    db::Database setup;
    setup.setDatabaseName(direct);
    setup.params() = server->params();
    setup.connect();
    db::Transaction t(setup);
    db::Query q(t);
    q.setSql("create table t (v integer)");
    q.execute();
    t.commit();
    q.setSql("insert into t (v) values (1)");
    q.execute();
    t.commit();
    setup.disconnect();
    db::Database::closeAllKept();
  }
  void TearDown() override {
    for (const char* name : {"PRELVANTO_LOCK_TIMEOUT", "PRELVANTO_ANSWER_TIMEOUT", "PRELVANTO_CONNECT_TIMEOUT"})
      platform::setEnvironmentVariable(name, std::nullopt);
    if (!server) return;
    db::Database::closeAllKept();
    try {
      db::Database::dropDatabase(direct, server->params());
    } catch (const db::DbError&) {
    }
  }
  std::string direct;
};

TEST_P(FrozenServer, TheCallFailsAfterTheAnswerLimit) {
  const FrozenCase& c = GetParam();
  ASSERT_EQ(db::limits().answerSeconds, kAnswerSeconds);
  dbtest::FreezingRelay relay(dbtest::FreezingRelay::portOf(direct));
  const std::string relayed = relay.databaseName(direct.substr(direct.find(':') + 1));
  {
    db::Database db;
    db.setDatabaseName(relayed);
    db.params() = server->params();
    db.connect();
    db::Transaction t(db);
    db::Query q(t);
    q.setSql("select v from t");
    q.open();  // through the relay while it passes everything on
    ASSERT_EQ(q.field(0).asInt(), 1);
    q.close();
    t.commit();
    c.before(t, q);

    relay.freeze();
    const auto start = Clock::now();
    try {
      c.during(t, q);
      FAIL() << "the call came back with the server frozen";
    } catch (const db::CommitAnswerLost& e) {
      EXPECT_TRUE(c.commitAnswerLost) << e.what();
      EXPECT_NE(std::string(e.what()).find("não respondeu em 2 segundos"), std::string::npos) << e.what();
    } catch (const db::DbError& e) {
      EXPECT_FALSE(c.commitAnswerLost) << e.what();
      EXPECT_EQ(std::string(e.what()), "O servidor do banco de dados " + relayed + " não respondeu em 2 segundos.");
    }
    const auto took = Clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(kAnswerSeconds + 1));
    EXPECT_GE(took, std::chrono::seconds(kAnswerSeconds) - std::chrono::milliseconds(100));
    EXPECT_GT(relay.swallowed(), 0) << "the call did reach the relay";
    const auto leaving = Clock::now();
    t.abandon();
    db.disconnect();
    EXPECT_LT(Clock::now() - leaving, std::chrono::seconds(1)) << "the cut attachment lets go at once";
  }
  EXPECT_EQ(db::Database::keptCount(), 0u) << "a cut attachment is never kept";
}

INSTANTIATE_TEST_SUITE_P(Calls, FrozenServer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A connection given up on from another thread (the chain's footer total
// does so with a store that did not answer in time): the call blocked on the
// frozen server fails at once, and the connection attaches no more, so its
// reader ends instead of going on on a new attachment.
class GivenUpConnection : public FrozenServer {};

TEST_F(GivenUpConnection, ItsBlockedCallFailsAndItAttachesNoMore) {
  dbtest::FreezingRelay relay(dbtest::FreezingRelay::portOf(direct));
  {
    db::Database db;
    db.setDatabaseName(relay.databaseName(direct.substr(direct.find(':') + 1)));
    db.params() = server->params();
    const std::function<void()> giveUp = db.cutter();
    db.connect();
    db::Transaction t(db);
    db::Query q(t);
    const auto read = [&] {
      q.setSql("select v from t");
      q.open();
      q.close();
      t.commit();
    };
    read();
    relay.freeze();
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      giveUp();
    });
    const auto start = Clock::now();
    EXPECT_THROW(read(), db::DbError);
    other.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(kAnswerSeconds)) << "ended by the cut, not by the limit";
    const int accepted = relay.accepted();
    EXPECT_THROW(read(), db::DbError);
    EXPECT_THROW(db.connect(), db::DbError);
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(relay.accepted(), accepted) << "no new attachment was tried";
  }
  EXPECT_EQ(db::Database::keptCount(), 0u);
}

// A lock limit longer than the answer limit: the answer limit follows it, so
// a statement waiting for a row on the server is not taken for a server that
// stopped answering.
TEST(AnswerLimit, IsNeverShorterThanTheLockLimitAndASecond) {
  platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", "20");
  platform::setEnvironmentVariable("PRELVANTO_ANSWER_TIMEOUT", "3");
  EXPECT_EQ(db::limits().answerSeconds, 21);
  platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", "2");
  EXPECT_EQ(db::limits().answerSeconds, 3);
  platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", std::nullopt);
  platform::setEnvironmentVariable("PRELVANTO_ANSWER_TIMEOUT", std::nullopt);
  EXPECT_EQ(db::limits().answerSeconds, db::kDefaultLimits.answerSeconds);
}

}  // namespace
