// Through a Firebird server on loopback (started by the ctest fixture,
// server/start.sh, with a password it makes for the run): real
// authentication. A wrong password shows the client's error in the
// information box and in the log, CallProc returns; the password
// appears in no file, log, box or output.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginFiles.h"
#include "db/Database.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "support/StoreFixture.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProcessState.h"

namespace fs = std::filesystem;

namespace {

// Gives "" for a missing or empty file, which the port check in SetUp relies on.
std::string firstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Compares raw bytes of the whole file, so binary files such as the database are searched too.
bool fileHolds(const fs::path& file, const std::string& text) {
  return plugintest::readBytes(file.string()).find(text) != std::string::npos;
}

// Every regular file under `folder` (but `except`) that holds `text`.
std::vector<std::string> filesHolding(const fs::path& folder, const std::string& text, const fs::path& except) {
  std::vector<std::string> found;
  // With an error_code the walk does not throw; an error ends it, and what was found so far is
  // returned.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Paths are compared as written, so `except` has to be built from the same `folder`. An empty
    // path excludes nothing.
    if (!it->is_regular_file(ec) || it->path() == except) continue;
    if (fileHolds(it->path(), text)) found.push_back(it->path().string());
  }
  return found;
}

class ThroughServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("PRELVANTO_TEST_FB_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no test server: run through ctest, whose fixture starts it";
    dir_ = dir;
    // A file named "skip" means there is no server for this run, and its first line gives the
    // reason.
    if (fs::exists(dir_ / "skip")) GTEST_SKIP() << "no test server: " << firstLine(dir_ / "skip");
    port_ = firstLine(dir_ / "port");
    // Taken whole and untrimmed: a line end in the file would become part of the password.
    password_ = plugintest::readBytes((dir_ / "password").string());
    ASSERT_FALSE(port_.empty());
    // The test builds its wrong password from "not-" and 8 characters, 12 in all, so it can
    // neither equal nor contain one of 16 or more.
    ASSERT_GE(password_.size(), 16u);
    database_ = "127.0.0.1/" + port_ + ":" + (dir_ / "db" / "voq.fdb").string();
    // Created on first use only; later tests find the file and reuse it.
    if (!fs::exists(dir_ / "db" / "voq.fdb"))
      db::Database::createDatabase(database_, {"user_name=SYSDBA", "password=" + password_});
  }

  // CallProc as the host calls it; the boxes it showed.
  std::vector<ui::ShownDialog> callProc(const std::string& password, bool& opened) {
    // Starts each call from fresh state, as one test calls this twice in the same process.
    workspace::resetState();
    ui::HeadlessFrontEnd frontEnd;
    frontEnd.scripted().setLenient(true);
    ui::setFrontEnd(&frontEnd);
    plugin::ArgumentsCallProc a;
    a.legend = "Prelvanto";
    a.idLibrary = 3;
    a.dbName = database_;
    a.usuario = "SYSDBA";
    a.passwordText = password;
    workspace::TFormPrincipal* w = plugin::CallProc(a);
    // Open means all three: a window was returned, it is the active form, and its database is
    // connected. This and the boxes are read before destroyAllWindows, after which w is no longer
    // valid.
    opened = w && frontEnd.activeForm() == w && w->AIBVOQ.connected();
    std::vector<ui::ShownDialog> shown = frontEnd.scripted().shown();
    plugin::destroyAllWindows();
    ui::setExceptionHandler({});
    // The front end is local to this function, so the global pointer must be cleared before it
    // returns.
    ui::setFrontEnd(nullptr);
    return shown;
  }

  fs::path dir_;
  std::string port_, password_, database_;
};

TEST_F(ThroughServer, AWrongPasswordShowsTheClientsErrorAndLogsItWithoutThePassword) {
  testsupport::StoreFixture stores;
  const std::string wrong = "not-" + password_.substr(0, 8);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();

  bool opened = false;
  // The right password goes first, to show that server and database work; the refusal that follows
  // is then due to the password alone.
  const auto right = callProc(password_, opened);
  EXPECT_TRUE(opened) << "the right password opens the window";
  EXPECT_TRUE(right.empty());

  const auto boxes = callProc(wrong, opened);
  EXPECT_FALSE(opened);
  // Done while output is still captured, so anything printed on closing is searched as well.
  db::Database::closeAllKept();

  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].icon, ui::MsgIcon::Information);
  EXPECT_EQ(boxes[0].buttons, ui::MsgButtons{ui::MsgButton::Ok});
  EXPECT_NE(boxes[0].text.find("Your user name and password are not defined"), std::string::npos)
      << boxes[0].text;
  const std::string log = plugintest::readBytes(plugintest::errorLogPath(stores));
  EXPECT_NE(log.find("Your user name and password are not defined"), std::string::npos) << log;

  // The rejected password must stay hidden just like the real one, so both are looked for in every
  // place.
  for (const std::string& secret : {password_, wrong}) {
    for (const auto& b : right) EXPECT_EQ(b.text.find(secret), std::string::npos) << "a box";
    EXPECT_EQ(boxes[0].text.find(secret), std::string::npos) << "the box";
    EXPECT_EQ(out.find(secret), std::string::npos) << "standard output";
    EXPECT_EQ(err.find(secret), std::string::npos) << "standard error";
    EXPECT_TRUE(filesHolding(stores.folder(), secret, {}).empty()) << "a file of the test's folder";
    // The server's own password file is left out, as it holds the secret by design.
    EXPECT_TRUE(filesHolding(dir_, secret, dir_ / "password").empty()) << "a file of the server's folder";
  }
}

}  // namespace
