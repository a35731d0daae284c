// main() of the Windows database suites: the suite's server password given
// to the Firebird client as the user's default (ISC_USER, ISC_PASSWORD), so
// that the shared tests' "user_name=SYSDBA" authenticates there as it does
// embedded on Linux; then Google Test, then the client shut down.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "TestServer.h"
#include "db/Database.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string password = servertest::testServer().password;
  _putenv_s("ISC_USER", "SYSDBA");
  _putenv_s("ISC_PASSWORD", password.c_str());
  SetEnvironmentVariableA("ISC_USER", "SYSDBA");
  SetEnvironmentVariableA("ISC_PASSWORD", password.c_str());
  const int failed = RUN_ALL_TESTS();
  db::Database::shutdownClient();
  return failed;
}
