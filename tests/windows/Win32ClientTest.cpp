// Without the Firebird client library (fbclient.dll) the plug-in still
// loads; connecting says what is missing, as a database error that the
// error handler shows.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/DbError.h"

namespace {

TEST(Win32Client, ConnectingWithoutTheClientLibrarySaysWhatIsMissing) {
  for (int attempt = 0; attempt < 2; ++attempt) {  // a second try tries again
    db::Database database;
    database.setDatabaseName("c:\\VOQ\\BRAVON.FDB");
    try {
      database.connect();
      FAIL() << "connected without a client library";
    } catch (const db::DbError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("fbclient.dll"), std::string::npos) << text;
      EXPECT_NE(text.find("Firebird"), std::string::npos) << text;
    }
    EXPECT_FALSE(database.connected());
  }
}

}  // namespace
