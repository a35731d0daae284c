// The db tests' entry point. With PRELVANTO_DB_CHILD set to a database path,
// the executable is instead a second process for SharedFileTest: it inserts
// one row there and exits with 0, or prints the error and exits with 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SharedFile.h"
#include "TempDatabase.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/EngineLockFolder.h"

namespace dbtest {
const char* initialFirebirdVariable = nullptr;
}

namespace {

int runChild(const std::string& path) {
  try {
    db::Database db;
    db.setDatabaseName(path);
    db.params() = dbtest::TempDatabase::params();
    db.connect();
    db::Transaction tra(db);
    db::Query q(tra);
    q.setSql("insert into shared_rows (id, origin) values (:id, 'child')");
    q.param("id").setInt(dbtest::kChildRowId);
    q.execute();
    tra.commit();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* child = std::getenv(dbtest::kChildVariable)) return runChild(child);
  static std::string initial;
  if (const char* fb = std::getenv("FIREBIRD")) {
    initial = fb;
    dbtest::initialFirebirdVariable = initial.c_str();
  }
  ::testing::InitGoogleTest(&argc, argv);
  const testsupport::EngineLockFolder locks;
  const int failed = RUN_ALL_TESTS();
  db::Database::shutdownClient();
  return failed;
}
