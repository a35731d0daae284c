// main() of the suites that use the database: Google Test's own, then the
// database client shut down before the process exits, so that no thread of
// the embedded engine still runs while the process's objects are destroyed.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "support/EngineLockFolder.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const testsupport::EngineLockFolder locks;
  const int failed = RUN_ALL_TESTS();
  db::Database::shutdownClient();
  return failed;
}
