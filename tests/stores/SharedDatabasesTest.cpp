// One database in two "dbconfig.ini" entries is recognised by what it is,
// not by how it is written; two databases are never taken for one.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "stores/SharedDatabases.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each row gives two spellings of a database and whether they name the same one. The parameterised
// test puts the spellings in two store slots and checks what storesSharingADatabase reports; the
// tests after it compare databaseIdentity directly, for names that exist only at run time: this
// machine's host name and a linked folder.
struct Pair {
  const char* name;
  const char* first;
  const char* second;
  bool same;
};

// The zeroed buffer and the size one short keep the name terminated even if gethostname cuts it.
std::string hostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// The false rows set the limits of the true ones: case is ignored in host names and drive-letter
// paths but not in POSIX paths, and ports 3050 and 3051 separate databases on another machine,
// while localhost/3051 still equals the embedded path. Names become test names, so they must be
// unique.
constexpr Pair kPairs[] = {
    {"LoopbackAddressAndLocalhost", "127.0.0.1/33050:/dados/voq.fdb", "localhost/33050:/dados/voq.fdb", true},
    {"Ipv6LoopbackAndLocalhost", "[::1]/3050:/dados/voq.fdb", "localhost:/dados/voq.fdb", true},
    {"DefaultPortWrittenOrNot", "servidor/3050:/dados/voq.fdb", "servidor:/dados/voq.fdb", true},
    {"ServiceNameOfTheDefaultPort", "servidor/gds_db:/dados/voq.fdb", "servidor:/dados/voq.fdb", true},
    {"InetUrlAndHostColon", "inet://servidor:3050//dados/voq.fdb", "servidor:/dados/voq.fdb", true},
    {"InetUrlOnThisMachine", "inet://localhost//dados/voq.fdb", "127.0.0.1:/dados/voq.fdb", true},
    {"DotDotInAServerPath", "servidor:/dados/lojas/../voq.fdb", "servidor:/dados/voq.fdb", true},
    {"DotInAServerPath", "servidor:/dados/./voq.fdb", "servidor:/dados/voq.fdb", true},
    {"HostNameCase", "SERVIDOR:/dados/voq.fdb", "servidor:/dados/voq.fdb", true},
    {"WindowsServerPathCaseAndSlashes", "servidor:D:\\VOQ\\Dados\\voq.fdb", "servidor:d:/voq/dados/VOQ.FDB", true},
    {"EmbeddedAndAServerOnThisMachine", "/dados/voq.fdb", "localhost/3051:/dados/voq.fdb", true},
    {"PosixPathsDifferingInCaseOnly", "servidor:/dados/Voq.fdb", "servidor:/dados/voq.fdb", false},
    {"EmbeddedPosixPathsDifferingInCaseOnly", "/dados/Loja/voq.fdb", "/dados/loja/voq.fdb", false},
    {"TwoMachines", "servidor:/dados/voq.fdb", "outro:/dados/voq.fdb", false},
    {"TwoPortsOfAnotherMachine", "servidor/3050:/dados/voq.fdb", "servidor/3051:/dados/voq.fdb", false},
    {"AnotherMachineAndThisOne", "servidor:/dados/voq.fdb", "/dados/voq.fdb", false},
};

// gtest finds this by argument-dependent lookup, so it must stay in Pair's namespace; without it a
// failure prints the struct's raw bytes.
void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

class SameDatabase : public ::testing::TestWithParam<Pair> {};

TEST_P(SameDatabase, IsRecognisedByWhatItNames) {
  const Pair& p = GetParam();
  stores::StorePaths paths;
  // Slots 0 and 5 are the ones reported below as BRAVON and ARVEL.
  paths[0] = p.first;
  paths[5] = p.second;
  const auto shared = stores::storesSharingADatabase(paths);
  if (p.same) {
    // An assertion that stops the test, because shared[0] is read next.
    ASSERT_EQ(shared.size(), 1u) << stores::databaseIdentity(p.first) << " / " << stores::databaseIdentity(p.second);
    EXPECT_EQ(shared[0].first, "BRAVON");
    EXPECT_EQ(shared[0].second, "ARVEL");
    // The path comes back as the first store wrote it, for example "servidor/3050:/dados/voq.fdb"
    // with its port.
    EXPECT_EQ(shared[0].path, p.first);
  } else {
    EXPECT_TRUE(shared.empty()) << stores::databaseIdentity(p.first);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, SameDatabase, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SameDatabaseOnThisMachine, ItsOwnHostNameIsThisMachine) {
  const std::string own = hostName();
  // An empty name would turn the text below into "/3050:/dados/voq.fdb", which has no host.
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(stores::databaseIdentity(own + "/3050:/dados/voq.fdb"), stores::databaseIdentity("/dados/voq.fdb"));
}

TEST(SameDatabaseOnThisMachine, ALinkToTheFileIsTheFile) {
  testsupport::TempDir dir("prelvanto-shared");
  fs::create_directories(dir.path() / "dados");
  std::ofstream(dir.path() / "dados" / "voq.fdb") << "x";
  // The link stands for the folder, so it is in the middle of the path and the file name is
  // unchanged.
  fs::create_directory_symlink(dir.path() / "dados", dir.path() / "atalho");
  std::ofstream(dir.path() / "dados" / "outro.fdb") << "y";
  const std::string file = (dir.path() / "dados" / "voq.fdb").string();
  const std::string throughLink = (dir.path() / "atalho" / "voq.fdb").string();
  EXPECT_EQ(stores::databaseIdentity(throughLink), stores::databaseIdentity(file));
  EXPECT_EQ(stores::databaseIdentity("localhost:" + throughLink), stores::databaseIdentity(file));
  // Another file through the same link must stay different.
  EXPECT_NE(stores::databaseIdentity((dir.path() / "atalho" / "outro.fdb").string()), stores::databaseIdentity(file));
}

}  // namespace
