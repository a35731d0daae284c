// testdb_template: makes the store databases' template of this build when it
// is missing or out of date and prints its data folder, for the Windows
// database suites, which copy it through the suite's server
// (scripts/test-windows.sh).
#include <iostream>

#include "db/Database.h"
#include "support/StoreFixture.h"

int main() {
  try {
    std::cout << testsupport::StoreFixture::templateFolder().string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "testdb_template: " << e.what() << "\n";
    return 1;
  }
  db::Database::shutdownClient();
  return 0;
}
