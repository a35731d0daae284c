// The plug-in in a host that runs no Qt application: the host in plain C
// (chost/NoQtHost.c, not linked against Qt) loads the built library with
// dlopen and calls CallProc. Each call refuses: one line on standard error,
// one entry in "VOQError.log", no SetLibOpen, no attachment to the database
// (the monitoring tables, looked at while the library is loaded and after
// it is unloaded), and the host's FIREBIRD as the host had it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostProcess.h"
#include "LocalServer.h"
#include "db/Database.h"
#include "support/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using plugintest::attachmentsOf;
using plugintest::count;
using plugintest::HostProcess;
using plugintest::lines;
using plugintest::readFile;

constexpr const char* kUser = "PVCHOST";

struct Case {
  const char* name;
  bool throughServer;  // the host's database on the private server, with a wrong password
  bool relativeLibraryPath;
  const char* hostFirebird;  // FIREBIRD the host has set, nullptr for none
  int calls;
};

constexpr Case kCases[] = {
    {"EmbeddedLoadedByARelativePath", false, true, nullptr, 3},
    {"EmbeddedWithTheHostsOwnFirebird", false, false, "/opt/the-hosts-firebird", 2},
    {"WrongPasswordThroughTheServer", true, false, nullptr, 5},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NoQtHostTest : public ::testing::TestWithParam<Case> {};

TEST_P(NoQtHostTest, CallProcRefusesVisiblyAndLeavesNothingBehind) {
  const Case& c = GetParam();
  testsupport::StoreFixture stores;
  std::unique_ptr<dbtest::LocalServer> server;
  std::string database = stores.mainStorePath();
  std::vector<std::string> adminParams = testsupport::StoreFixture::params();
  std::string password;
  if (c.throughServer) {
    const std::string why = dbtest::LocalServer::unavailableReason();
    if (!why.empty()) GTEST_SKIP() << "no Firebird server here: " << why;
    // The server opens the fixture's file: nothing here keeps it open embedded.
    db::Database::closeAllKept();
    server = std::make_unique<dbtest::LocalServer>();
    const std::string prefix = server->databaseName("").substr(0, server->databaseName("").find(':') + 1);
    database = prefix + stores.mainStorePath();
    adminParams = server->params();
    password = server->password() + "-wrong";
  }

  const fs::path library = PRELVANTO_PLUGIN_LIBRARY;
  const std::string libraryArg = c.relativeLibraryPath ? "./" + library.filename().string() : library.string();
  std::map<std::string, std::string> env{{"PRELVANTO_EXE_DIR", stores.folderWithSlash()}};
  if (c.hostFirebird) env["FIREBIRD"] = c.hostFirebird;
  // In the sanitizer build the host unloads the library before it exits, so
  // LeakSanitizer can no longer name the libraries that keep memory for the
  // life of the process (the Firebird client, ICU), and its suppressions
  // cannot match. The plug-in's own leaks are checked by the suites that
  // keep it loaded.
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env["ASAN_OPTIONS"] = std::string(asan) + ":detect_leaks=0";
  const fs::path errFile = stores.folder() / "host-stderr.txt";
  HostProcess host({PRELVANTO_C_HOST, libraryArg, database, kUser, password, std::to_string(c.calls)}, env,
             library.parent_path().string(), errFile.string());

  ASSERT_TRUE(host.readUntil("loaded")) << readFile(errFile);
  EXPECT_EQ(host.values["setlibopen"], "0") << "no SetLibOpen for a refused call";
  const std::string expectedFirebird = c.hostFirebird ? c.hostFirebird : "(unset)";
  EXPECT_EQ(host.values["firebird_before"], expectedFirebird);
  EXPECT_EQ(host.values["firebird_after_calls"], expectedFirebird);
  const std::vector<std::string> errLines = lines(readFile(errFile));
  ASSERT_EQ(errLines.size(), static_cast<std::size_t>(c.calls)) << readFile(errFile);
  for (const std::string& line : errLines) {
    EXPECT_EQ(line.rfind("prelvanto: ", 0), 0u) << line;
    EXPECT_NE(line.find("QApplication"), std::string::npos) << line;
  }
  const std::string log = readFile(stores.folder() / "VOQError.log");
  EXPECT_EQ(count(log, "DATA/HORA"), static_cast<std::size_t>(c.calls)) << log;
  EXPECT_EQ(count(log, "QApplication"), static_cast<std::size_t>(c.calls)) << log;
  if (!password.empty()) {
    EXPECT_EQ(log.find(password), std::string::npos) << "no password in the log";
  }
  EXPECT_EQ(attachmentsOf(database, adminParams, kUser), 0) << "while the library is loaded";

  host.goOn();
  ASSERT_TRUE(host.readUntil("unloaded"));
  EXPECT_EQ(host.values["firebird_after_unload"], expectedFirebird);
  EXPECT_EQ(attachmentsOf(database, adminParams, kUser), 0) << "after the library is unloaded";
  host.goOn();
  EXPECT_EQ(host.exitCode(), 0) << readFile(errFile);
  db::Database::closeAllKept();
}

// The errors of a valgrind XML report that are leaks of `kinds` with a
// frame in the object `object` (the plug-in library, by its file name).
std::vector<std::string> leaksThrough(const std::string& xml, const std::vector<std::string>& kinds,
                                      const std::string& object) {
  std::vector<std::string> found;
  for (std::size_t at = xml.find("<error>"); at != std::string::npos; at = xml.find("<error>", at + 1)) {
    const std::size_t end = xml.find("</error>", at);
    const std::string error = xml.substr(at, end - at);
    bool kind = false;
    for (const std::string& k : kinds) kind = kind || error.find("<kind>" + k + "</kind>") != std::string::npos;
    if (kind && error.find(object + "</obj>") != std::string::npos) found.push_back(error);
  }
  return found;
}

// Loading, calling and unloading the library again and again (a host that
// opens and closes its plug-ins) leaves no byte of ours behind. The C host
// runs under valgrind, which keeps the symbols of the unloaded library; a
// leak whose stack passes through the library fails the test. Skipped where
// valgrind is not installed and in the sanitizer build.
TEST(NoQtHostCycles, LoadingCallingAndUnloadingLosesNoByteOfThePlugin) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build checks leaks itself";
#endif
  const fs::path valgrind = "/usr/bin/valgrind";
  if (!fs::exists(valgrind)) GTEST_SKIP() << "valgrind is not installed";
  testsupport::StoreFixture stores;
  const fs::path library = PRELVANTO_PLUGIN_LIBRARY;
  const fs::path report = stores.folder() / "valgrind.xml";
  const fs::path errFile = stores.folder() / "host-stderr.txt";
  HostProcess host({valgrind.string(), "--leak-check=full", "--keep-debuginfo=yes", "--xml=yes",
                    "--xml-file=" + report.string(), PRELVANTO_C_HOST, library.string(), stores.mainStorePath(),
                    kUser, "", "2", "3"},
                   {{"PRELVANTO_EXE_DIR", stores.folderWithSlash()}}, library.parent_path().string(),
                   errFile.string());
  ASSERT_TRUE(host.readUntil("loaded")) << readFile(errFile);
  host.goOn();
  ASSERT_TRUE(host.readUntil("unloaded")) << readFile(errFile);
  host.goOn();
  EXPECT_EQ(host.exitCode(), 0) << readFile(errFile);
  EXPECT_EQ(count(readFile(errFile), "prelvanto: "), 6u) << "three cycles of two refused calls";
  const std::string xml = readFile(report);
  ASSERT_NE(xml.find("</valgrindoutput>"), std::string::npos) << "valgrind's report is whole";
  const auto leaks = leaksThrough(xml, {"Leak_DefinitelyLost", "Leak_IndirectlyLost"}, library.filename().string());
  EXPECT_TRUE(leaks.empty()) << leaks.size() << " leaks, the first:\n" << (leaks.empty() ? "" : leaks.front());
}

INSTANTIATE_TEST_SUITE_P(Hosts, NoQtHostTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
