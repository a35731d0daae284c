// The plug-in in a host of Qt widgets (qthost/QtHost.cpp) that ends its
// application while the plug-in's window is shown, gives an owner that is
// no widget, or calls CallProc from a thread of its own: the host never
// crashes (it exits with 0), and once its application is gone it holds no
// attachment to the database. The call from another thread refuses as a
// host without Qt is refused: one line on standard error, an entry in
// "VOQError.log", no SetLibOpen, no attachment.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "HostProcess.h"
#include "db/Database.h"
#include "support/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using plugintest::attachmentsOf;
using plugintest::count;
using plugintest::HostProcess;
using plugintest::lines;
using plugintest::readFile;

constexpr const char* kUser = "PVQTHOST";

struct Case {
  const char* name;  // the host's case (qthost/QtHost.cpp)
  bool opens;        // the window opens (else CallProc refuses)
};

constexpr Case kCases[] = {
    {"NoOwner", true},
    {"OwnerNeverDeleted", true},
    {"PlainObjectOwner", true},
    {"OtherThread", false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class QtHostTest : public ::testing::TestWithParam<Case> {};

TEST_P(QtHostTest, TheHostEndsWellAndHoldsNoAttachmentOnceItsApplicationIsGone) {
  const Case& c = GetParam();
  testsupport::StoreFixture stores;
  const std::string database = stores.mainStorePath();
  const std::vector<std::string> params = testsupport::StoreFixture::params();
  const fs::path library = PRELVANTO_PLUGIN_LIBRARY;
  std::map<std::string, std::string> env{{"PRELVANTO_EXE_DIR", stores.folderWithSlash()},
                                         {"QT_QPA_PLATFORM", "offscreen"}};
  // As for the C host: the libraries that keep memory for the life of the
  // process cannot be named once the host's application is gone.
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env["ASAN_OPTIONS"] = std::string(asan) + ":detect_leaks=0";
  const fs::path errFile = stores.folder() / "host-stderr.txt";
  HostProcess host({PRELVANTO_QT_HOST, library.string(), database, kUser, c.name}, env,
                   library.parent_path().string(), errFile.string());

  ASSERT_TRUE(host.readUntil("shown")) << readFile(errFile);
  const std::string log = readFile(stores.folder() / "VOQError.log");
  if (c.opens) {
    EXPECT_EQ(host.values["setlibopen"], "1");
    EXPECT_GT(attachmentsOf(database, params, kUser), 0) << "the window is connected";
    EXPECT_EQ(count(log, "DATA/HORA"), 0u) << log;
  } else {
    EXPECT_EQ(host.values["setlibopen"], "0") << "no SetLibOpen for a refused call";
    EXPECT_EQ(attachmentsOf(database, params, kUser), 0);
    // Qt's own notices aside.
    std::vector<std::string> errLines;
    for (const std::string& line : lines(readFile(errFile)))
      if (line.rfind("QStandardPaths:", 0) != 0) errLines.push_back(line);
    ASSERT_EQ(errLines.size(), 1u) << readFile(errFile);
    EXPECT_EQ(errLines[0].rfind("prelvanto: ", 0), 0u) << errLines[0];
    EXPECT_NE(errLines[0].find("linha de execução"), std::string::npos) << errLines[0];
    EXPECT_EQ(count(log, "DATA/HORA"), 1u) << log;
    EXPECT_EQ(count(log, "fora da linha de execu"), 1u) << log;  // the log is in Windows-1252
  }

  host.goOn();
  ASSERT_TRUE(host.readUntil("gone")) << readFile(errFile);
  EXPECT_EQ(attachmentsOf(database, params, kUser), 0) << "once the application is gone";
  host.goOn();
  EXPECT_EQ(host.exitCode(), 0) << readFile(errFile);
  db::Database::closeAllKept();
}

INSTANTIATE_TEST_SUITE_P(Hosts, QtHostTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
