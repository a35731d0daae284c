// Without the Firebird client library (fbclient.dll) the plug-in still
// loads; connecting says what is missing, as a database error that the
// error handler shows.
#include <gtest/gtest.h>

#include <string>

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
      // Whole and in Portuguese: the reason, then the remedy, each with one
      // full stop, and no insert of the system's message left unfilled.
      EXPECT_EQ(std::string(e.what()),
                "Não foi possível carregar o cliente do Firebird (fbclient.dll): o arquivo, ou uma biblioteca de "
                "que ele precisa, não foi encontrado. Instale o cliente do Firebird 3 ou copie o fbclient.dll "
                "para a pasta do programa.");
    }
    EXPECT_FALSE(database.connected());
  }
}

}  // namespace
