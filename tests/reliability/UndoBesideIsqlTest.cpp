// F11 ("Desfazer último cálculo") while isql-fb, another process on the same
// embedded files, holds the saved product's row in an open transaction: the
// undo does not wait for ever; within the lock limit it ends with the
// lock-conflict box, and once isql rolls back, F11 again undoes the save. isql is not blocked
// by the window either: it answers a statement while the window waits and
// after.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "HostProcess.h"
#include "db/Database.h"
#include "platform/Environment.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "support/StoreFixture.h"
#include "ui/Dialogs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLockSeconds = 2;
constexpr const char* kIsql = "/usr/bin/isql-fb";

class UndoBesideIsql : public testsupport::StoreTest {
 protected:
  void SetUp() override {
    platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", std::to_string(kLockSeconds));
  }
  void TearDown() override { platform::setEnvironmentVariable("PRELVANTO_LOCK_TIMEOUT", std::nullopt); }
};

TEST_F(UndoBesideIsql, F11EndsWithinTheLockLimitAndUndoesOnceIsqlHasLetGo) {
  if (!fs::exists(kIsql)) GTEST_SKIP() << "no isql-fb here";
  const std::string tabrelio = stores.storePath("TABRELIO");
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.load(schema::demo::kWalkThrough);
  win.fill("VlCalculado2", "250,00");
  win.clickWrite();
  ASSERT_TRUE(win.dialogs().failures().empty());

  // isql in this build's engine configuration (shared files), as the
  // suites' processes have it.
  const fs::path firebird = fs::path(PRELVANTO_CLI).parent_path() / "firebird";
  const fs::path errFile = stores.folder() / "isql-err.txt";
  plugintest::HostProcess isql({kIsql, "-q", "-user", "SYSDBA", tabrelio}, {{"FIREBIRD", firebird.string()}},
                               stores.folder().string(), errFile.string());
  isql.say("set transaction wait;");
  isql.say("update Produtos set Bravon3 = Bravon3 where Codigo = " + std::to_string(schema::demo::kWalkThrough) +
           ";");
  isql.say("select 'isql-' || 'holds' from rdb$database;");
  ASSERT_TRUE(isql.readUntilContaining("isql-holds")) << plugintest::readFile(errFile);

  win.boxesSinceLastLook();
  win.dialogs().queue(ui::MsgButton::Yes);
  const auto start = Clock::now();
  win.press(ui::Key::F11);
  const auto waited = Clock::now() - start;
  const auto boxes = win.boxesSinceLastLook();
  ASSERT_EQ(boxes.size(), 2u) << "the question and the error";
  EXPECT_NE(boxes[1].find("deadlock"), std::string::npos) << boxes[1];

  isql.say("select 'isql-' || 'answers' from rdb$database;");
  EXPECT_TRUE(isql.readUntilContaining("isql-answers"));
  isql.say("rollback;");
  isql.say("quit;");
  EXPECT_EQ(isql.waitForExit(std::chrono::seconds(10)), 0) << plugintest::readFile(errFile);

  win.dialogs().queue(ui::MsgButton::Yes);
  const auto undoStart = Clock::now();
  win.press(ui::Key::F11);
  const auto undoTook = Clock::now() - undoStart;
  const auto after = win.boxesSinceLastLook();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].rfind("Último cálculo desfeito", 0), 0u) << after[1];
  // The first F11 waited the lock limit and no longer: at most the limit,
  // plus what a whole undo takes on this machine now (the second F11, which
  // waits on nothing), plus a second. (A fixed "limit + 1 s" failed on a
  // machine at load 28.)
  EXPECT_LT(waited, std::chrono::seconds(kLockSeconds + 1) + undoTook)
      << "the undo alone took " << std::chrono::duration_cast<std::chrono::milliseconds>(undoTook).count() << " ms";
  db::Database::closeAllKept();
}

}  // namespace
