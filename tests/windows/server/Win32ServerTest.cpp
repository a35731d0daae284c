// The Firebird client built for Windows, against the suite's server: the
// store databases a Windows host names in its "dbconfig.ini" (Windows-1252,
// CR LF, host/port:path under a folder with accents) open and read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "stores/DbConfig.h"
#include "support/StoreFixture.h"

namespace {

using testsupport::StoreTest;

// Binary mode matters: a text-mode read on Windows would turn CR LF into LF, and the search for
// "[DB]\r\n" would fail.
std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Win32Server : public StoreTest {};

TEST_F(Win32Server, TheDbconfigIsWrittenAsAWindowsHostWritesIt) {
  const std::string ini = fileBytes(stores.dbconfigPath());
  EXPECT_NE(ini.find("[DB]\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("=127.0.0.1/"), std::string::npos) << ini;
  // In Windows-1252 the a with tilde is the single byte E3; in UTF-8 it is C3 A3, which the next
  // check excludes.
  EXPECT_NE(ini.find("Lojas de S\xE3o Jo\xE3o"), std::string::npos) << "not Windows-1252: " << ini;
  EXPECT_EQ(ini.find("\xC3\xA3"), std::string::npos) << "UTF-8 in the file: " << ini;
  EXPECT_EQ(stores::configuredStorePath(0), stores.storePath(0));
}

TEST_F(Win32Server, EveryStoreOpensThroughTheServer) {
  // Indexes from schema::kStoreCount up would throw std::out_of_range in storePath().
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(stores.storePath(i));
    EXPECT_GT(stores.queryInt(stores.storePath(i), "select count(*) from Produtos"), 0);
  }
  // rdb$relations is a Firebird system table, so this check depends on no table of the support
  // database's own.
  EXPECT_GE(stores.queryInt(stores.supportPath(), "select count(*) from rdb$relations"), 1);
}

TEST_F(Win32Server, AWrongPasswordIsRefusedByTheServer) {
  db::Database database;
  database.setDatabaseName(stores.storePath(0));
  // Named here, the password takes precedence over the ISC_PASSWORD default that main() sets for
  // the suite.
  database.params() = {"user_name=SYSDBA", "password=not-the-password"};
  try {
    database.connect();
    FAIL() << "connected with a wrong password";
  } catch (const db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
  }
}

}  // namespace
