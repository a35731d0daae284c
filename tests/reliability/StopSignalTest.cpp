// `prelvanto` ends on SIGTERM and SIGINT, also after its first attach (the
// Firebird client's own handlers would otherwise keep it running), with
// 128 + the signal's number and every attachment it had closed.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "HostProcess.h"
#include "db/Database.h"
#include "support/StoreFixture.h"

namespace {

struct Case {
  const char* name;
  int signal;
};

constexpr Case kCases[] = {{"Term", SIGTERM}, {"Interrupt", SIGINT}};

class StopSignal : public ::testing::TestWithParam<Case> {};

TEST_P(StopSignal, TheCommandEndsWithEveryAttachmentClosed) {
  testsupport::StoreFixture stores;
  const std::string database = stores.storePath("TABRELIO");
  const auto params = testsupport::StoreFixture::params();
  const auto errFile = stores.folder() / "err.txt";
  // A script read from standard input: the command attaches, picks the
  // store and waits for the next line.
  plugintest::HostProcess cli({PRELVANTO_CLI, "script", "--user", "PVSIGNAL", "-"},
                              {{"PRELVANTO_EXE_DIR", stores.folderWithSlash()}}, stores.folder().string(),
                              errFile.string());
  cli.say("select eLojas TABRELIO");
  long long attached = 0;
  for (int i = 0; i < 200 && attached == 0; ++i) {
    attached = plugintest::attachmentsOf(database, params, "PVSIGNAL");
    if (attached == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_GT(attached, 0) << plugintest::readFile(errFile);

  ASSERT_EQ(::kill(cli.processId(), GetParam().signal), 0);
  EXPECT_EQ(cli.waitForExit(std::chrono::seconds(10)), 128 + GetParam().signal) << plugintest::readFile(errFile);
  EXPECT_EQ(plugintest::attachmentsOf(database, params, "PVSIGNAL"), 0);
  db::Database::closeAllKept();
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
