// Two processes on one embedded database file: the engine configuration the
// db layer finds beside the executable runs SuperClassic, so a second
// process opens a file the first one holds open.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "SharedFile.h"
#include "TempDatabase.h"
#include "db/Client.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Paths.h"

extern char** environ;

namespace {

// Runs this test executable as the child of main.cpp on the database; the
// FIREBIRD variable of the child is `firebird` (unset when empty). Returns
// the exit code; the child's error text goes to the test output.
int runChild(const std::string& path, const std::string& firebird) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("FIREBIRD=", 0) != 0 && entry.rfind(dbtest::kChildVariable, 0) != 0)
      env.push_back(entry);
  }
  env.push_back(std::string(dbtest::kChildVariable) + "=" + path);
  if (!firebird.empty()) env.push_back("FIREBIRD=" + firebird);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  char* argv[] = {exe.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SharedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.run("create table shared_rows (id integer not null primary key, origin varchar(10))");
    temp.run("insert into shared_rows values (1, 'parent')");
    temp.connect(db);
  }
  long long rowCount() {
    db::Transaction tra(db);
    db::Query q(tra);
    q.setSql("select count(*) from shared_rows");
    q.open();
    return q.field(0).asInt();
  }
  dbtest::TempDatabase temp;
  db::Database db;
};

TEST_F(SharedFileTest, TheFirebirdVariableIsLeftAsTheProcessHadIt) {
  // The client was given the own configuration (a second process can write,
  // below) without the process's environment keeping it.
  ASSERT_TRUE(db.connected());
  const char* fb = std::getenv("FIREBIRD");
  if (dbtest::initialFirebirdVariable) {
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(std::string(fb), dbtest::initialFirebirdVariable);
  } else {
    EXPECT_EQ(fb, nullptr) << fb;
  }
}

TEST_F(SharedFileTest, SecondProcessWritesWhileTheFirstHoldsTheFile) {
  ASSERT_EQ(rowCount(), 1);
  // The child finds the configuration by itself when the caller set none.
  const std::string childFirebird =
      dbtest::initialFirebirdVariable ? dbtest::initialFirebirdVariable : "";
  ASSERT_TRUE(db.connected());
  EXPECT_EQ(runChild(temp.path(), childFirebird), 0);
  EXPECT_EQ(rowCount(), 2);
}

TEST_F(SharedFileTest, EngineInDefaultModeIsRefusedTheHeldFile) {
  // The installed configuration runs "Super": it cannot share the file, which
  // is why the db layer points FIREBIRD at its own.
  ASSERT_TRUE(db.connected());
  EXPECT_EQ(runChild(temp.path(), PRELVANTO_FIREBIRD_ROOT), 1);
  EXPECT_EQ(rowCount(), 1);
}

}  // namespace

namespace {

struct NameCase {
  const char* name;
  bool embedded;
};

// Only an embedded first database makes the client take the own
// configuration; a name on a server leaves the client's own choice.
TEST(EmbeddedName, TellsAFileFromADatabaseOnAServer) {
  const NameCase cases[] = {
      {"/var/db/voq.fdb", true},          {"data/voq.fdb", true},
      {"c:\\voq\\dados\\voq.fdb", true},  {"localhost:/var/db/voq.fdb", false},
      {"127.0.0.1/3051:/db/voq.fdb", false}, {"server:d:\\voq\\voq.fdb", false},
      {"inet://server/db", false},        {"\\\\server\\db\\voq.fdb", false},
  };
  for (const auto& c : cases) EXPECT_EQ(db::client::isEmbeddedName(c.name), c.embedded) << c.name;
}

}  // namespace
