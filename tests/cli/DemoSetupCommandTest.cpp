// `prelvanto demo-setup`: the demo databases and "dbconfig.ini".
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/Commands.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "support/Sql.h"
#include "support/TempDir.h"

namespace {

// Both tests of the output rely on this to count report lines by their leading word. The search
// resumes one character after each hit, so overlapping hits count too: "aa" in "aaa" gives 2. Text
// without the word gives 0.
int count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) ++n;
  return n;
}

TEST(DemoSetup, CreatesTheDatabasesOnceAndWritesDbconfig) {
  testsupport::TempDir dir("prelvanto-demo");
  const std::string bin = (dir.path() / "bin").string();
  std::filesystem::create_directories(bin);
  platform::setExecutableFolderForTests(bin);
  const std::string data = (dir.path() / "dados").string();

  std::ostringstream out, err;
  ASSERT_EQ(cli::runCommandLine({"demo-setup", "--data", data}, out, err), 0) << err.str();
  EXPECT_EQ(count(out.str(), "created "), 14) << out.str();
  const platform::IniFile ini(bin + "/dbconfig.ini");
  EXPECT_EQ(ini.readString("DB", "BRAVON", ""), (dir.path() / "dados" / "bravon" / "voq.fdb").string());
  // The key and the folder are spelled differently: ESTROVA in the ini, estroval on disk. A change
  // to either spelling has to be matched here.
  EXPECT_EQ(ini.readString("DB", "ESTROVA", ""), (dir.path() / "dados" / "estroval" / "voq.fdb").string());
  EXPECT_EQ(ini.readString("DB", "SUPORTE", ""), (dir.path() / "dados" / "suporte" / "voqsuporte.fdb").string());

  std::ostringstream again, err2;
  // The second run names the same folder, in the --data=VALUE spelling, so both ways of passing
  // the option are covered. All 14 items must now be reported as kept and none as created.
  ASSERT_EQ(cli::runCommandLine({"demo-setup", "--data=" + data}, again, err2), 0) << err2.str();
  EXPECT_EQ(count(again.str(), "created "), 0) << again.str();
  EXPECT_EQ(count(again.str(), "kept "), 14) << again.str();

  std::ostringstream bad, err3;
  // An option left without its value is a usage error, exit code 2.
  EXPECT_EQ(cli::runCommandLine({"demo-setup", "--data"}, bad, err3), 2);
  platform::setExecutableFolderForTests("");
}

// --scale 1 adds the thousand products its help promises to every store.
TEST(DemoSetup, ScaleOneAddsAThousandProductsToEachStore) {
  testsupport::TempDir dir("prelvanto-demo-scale");
  const std::string bin = (dir.path() / "bin").string();
  std::filesystem::create_directories(bin);
  platform::setExecutableFolderForTests(bin);
  const std::string plain = (dir.path() / "plain").string();
  const std::string scaled = (dir.path() / "scaled").string();
  std::ostringstream out, err;
  ASSERT_EQ(cli::runCommandLine({"demo-setup", "--data", plain}, out, err), 0) << err.str();
  // Both runs share one bin folder, so the counts below open each database by its path and not
  // through dbconfig.ini.
  ASSERT_EQ(cli::runCommandLine({"demo-setup", "--data", scaled, "--scale", "1"}, out, err), 0) << err.str();
  const std::string products = "select count(*) from Produtos where Codigo < 5000000";
  for (const char* store : {"bravon", "estroval"}) {
    const auto file = [&](const std::string& data) {
      return (std::filesystem::path(data) / store / "voq.fdb").string();
    };
    // Comparing with the plain run keeps the test independent of how many products the demo
    // catalogue holds: only the difference, exactly 1000, matters.
    EXPECT_EQ(testsupport::queryInt(file(scaled), products), testsupport::queryInt(file(plain), products) + 1000)
        << store;
  }
  std::ostringstream bad, err2;
  // A scale of zero is refused as a usage error, not taken as "add nothing".
  EXPECT_EQ(cli::runCommandLine({"demo-setup", "--data", scaled, "--scale", "0"}, bad, err2), 2);
  platform::setExecutableFolderForTests("");
}

}  // namespace
