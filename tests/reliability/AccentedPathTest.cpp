// Store databases under a folder with an accent ("são"), named in a
// "dbconfig.ini" written in Windows-1252 or in UTF-8, opened by `prelvanto`
// in the C locale (LANG=C, LC_ALL=C): embedded, and through the private
// server for one store. The product loads from the store's database.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "LocalServer.h"
#include "ServerSql.h"
#include "db/Database.h"
#include "platform/Cp1252.h"
#include "schema/DemoCatalogue.h"
#include "stores/StoreRegistry.h"
#include "support/StoreFixture.h"

namespace {

namespace fs = std::filesystem;

// One run of the test: how the ini's bytes are encoded, and whether TABRELIO is reached through
// the server or embedded. The other stores stay embedded in every run.
struct Case {
  const char* name;
  bool windows1252;  // else UTF-8 without a byte order mark
  bool throughServer;
};

constexpr Case kCases[] = {
    {"Windows1252Embedded", true, false},
    {"Utf8Embedded", false, false},
    {"Windows1252ThroughTheServer", true, true},
    {"Utf8ThroughTheServer", false, true},
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AccentedPath : public ::testing::TestWithParam<Case> {};

TEST_P(AccentedPath, TheStoreOpensInTheCLocaleFromEitherEncoding) {
  const Case& c = GetParam();
  // Declared before the fixture, so it is destroyed after it: the server outlives the store files
  // it serves.
  std::unique_ptr<dbtest::LocalServer> server;
  if (c.throughServer) {
    const std::string why = dbtest::LocalServer::unavailableReason();
    if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
  }
  testsupport::StoreFixture stores;
  const fs::path data = stores.folder() / "data";
  const fs::path accented = stores.folder() / "são";
  // Kept attachments go before the folder moves, so that none still refers to a database by its
  // old path.
  db::Database::closeAllKept();
  fs::rename(data, accented);
  // Works on the text of the path alone, so it still serves once "data" is gone: data/x.fdb
  // becomes são/x.fdb.
  auto moved = [&](const std::string& path) { return (accented / fs::path(path).lexically_relative(data)).string(); };

  std::string tabrelio = moved(stores.storePath("TABRELIO"));
  std::string password;
  if (c.throughServer) {
    server = std::make_unique<dbtest::LocalServer>();
    // Keeps the host and port up to and including the colon, to stand before the moved path.
    const std::string prefix = server->databaseName("").substr(0, server->databaseName("").find(':') + 1);
    tabrelio = prefix + tabrelio;
    password = server->password() + "d";
    // The command below logs in as DEMO, so the server must know that user first.
    reliabilitytest::execAsSysdba(*server, tabrelio, "create user DEMO password '" + password + "'");
  }
  std::string ini = "[DB]\r\nSUPORTE=" + moved(stores.supportPath()) + "\r\n";
  for (int i = 0; i < stores::kStoreCount; ++i) {
    const std::string key(stores::kStores[i].iniKey);
    ini += key + "=" + (key == "TABRELIO" ? tabrelio : moved(stores.storePath(i))) + "\r\n";
  }
  // "ã" is the single byte E3 in Windows-1252 and the pair C3 A3 in UTF-8. The temporary stream
  // closes at the end of the statement, so the file is complete before the command reads it.
  std::ofstream(stores.dbconfigPath(), std::ios::binary) << (c.windows1252 ? platform::utf8ToCp1252(ini) : ini);

  const fs::path script = stores.folder() / "s.txt", out = stores.folder() / "out.txt", err = stores.folder() / "err.txt";
  std::ofstream(script) << "select eLojas TABRELIO\ntype eCodigo " << schema::demo::kWalkThrough
                        << "\nkey Enter\ndump lblProduto\n";
  const std::string command = "LANG=C LC_ALL=C PRELVANTO_PASSWORD='" + password + "' PRELVANTO_EXE_DIR='" +
                              stores.folderWithSlash() + "' '" PRELVANTO_CLI "' script --user DEMO '" +
                              script.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  // A command ended by a signal has no exit code and counts as -1, which also fails.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << slurp(out) << slurp(err);
  const std::string output = slurp(out);
  EXPECT_EQ(output.find("\"dialog\""), std::string::npos) << "no box: " << output;
  EXPECT_NE(output.find("\"lblProduto\":{\"kind\":\"Label\",\"caption\":\"KIT"), std::string::npos) << output;
  db::Database::closeAllKept();
}

// The case name becomes the test's suffix, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Encodings, AccentedPath, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
