// The `prelvanto` executable itself: standard input, output and exit code.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ProductVersion.h"
#include "support/StoreFixture.h"

namespace {

// The exit code starts at -1, so a command that never started cannot pass for a successful one.
struct Result {
  std::string out;
  int exit = -1;
};

// Only standard output comes through the pipe, so callers that want the error text too add 2>&1 to
// the command.
Result shell(const std::string& command) {
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
  // pclose returns a wait status, not the exit code, which has to be extracted. A command ended by
  // a signal has no exit code and stays at -1.
  const int status = pclose(pipe);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Executable, RunsAScriptFromStandardInput) {
  testsupport::StoreFixture stores;
  // The variable is set for the right side of the pipe only, and the shell returns the status of
  // that last command, not printf's.
  const Result r = shell("printf 'dump eLojas\\nkey F5\\n' | PRELVANTO_EXE_DIR='" + stores.folderWithSlash() +
                         "' '" PRELVANTO_CLI "' script --user DEMO 2>&1");
  EXPECT_EQ(r.exit, 0) << r.out;
  EXPECT_EQ(r.out.rfind(R"j({"window":"FormPrincipal")j", 0), 0u) << r.out;
}

TEST(Executable, ExitCodeTellsAFailedScript) {
  testsupport::StoreFixture stores;
  const Result r = shell("printf 'click eNada\\n' | PRELVANTO_EXE_DIR='" + stores.folderWithSlash() + "' '" PRELVANTO_CLI
                         "' script --user DEMO 2>&1");
  EXPECT_EQ(r.exit, 1) << r.out;
  EXPECT_NE(r.out.find("unknown control 'eNada'"), std::string::npos) << r.out;
}

// PRELVANTO_CALL_RECORD names a file that gets every call the program makes
// to its databases, for the benchmarks' replay: the statements' texts are
// there, the password given is not.
TEST(Executable, RecordsItsDatabaseCallsWithoutThePassword) {
  testsupport::StoreFixture stores;
  const std::string record = stores.folderWithSlash() + "calls.bin";
  const Result r = shell("printf 'dump eLojas\\n' | PRELVANTO_EXE_DIR='" + stores.folderWithSlash() +
                         "' PRELVANTO_PASSWORD=senha-do-teste PRELVANTO_CALL_RECORD='" + record + "' '" PRELVANTO_CLI
                         "' script --user DEMO 2>&1");
  ASSERT_EQ(r.exit, 0) << r.out;
  std::ifstream in(record, std::ios::binary);
  const std::string calls((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(calls.rfind("PVCALLS1", 0), 0u);
  EXPECT_NE(calls.find(stores.mainStorePath()), std::string::npos) << "the attachment's database";
  EXPECT_NE(calls.find("Propriedade"), std::string::npos) << "the rights' statement";
  EXPECT_EQ(calls.find("senha-do-teste"), std::string::npos);
}

// One version number: the one the build gives (cmake/Version.cmake), which
// the Windows libraries' version resource also carries and the README names.
TEST(Executable, VersionIsTheProductsAndTheReadmeSaysIt) {
  const Result r = shell("'" PRELVANTO_CLI "' --version");
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(r.out, "prelvanto " PRELVANTO_VERSION "\n");
  std::ifstream readme(PRELVANTO_README);
  const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Version " PRELVANTO_VERSION), std::string::npos) << "README.md does not say the version";
}

TEST(Executable, Help) {
  const Result r = shell("'" PRELVANTO_CLI "' --help");
  EXPECT_EQ(r.exit, 0);
  EXPECT_NE(r.out.find("prelvanto script"), std::string::npos);
}

}  // namespace
