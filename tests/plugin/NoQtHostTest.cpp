// The plug-in in a host that runs no Qt application: the host in plain C
// (chost/NoQtHost.c, not linked against Qt) loads the built library with
// dlopen and calls CallProc. Each call refuses: one line on standard error,
// one entry in "VOQError.log", no SetLibOpen, no attachment to the database
// (the monitoring tables, looked at while the library is loaded and after
// it is unloaded), and the host's FIREBIRD as the host had it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalServer.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/StoreFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "PVCHOST";

// The C host as a child process: its standard input and output through
// pipes, its standard error into a file.
class CHost {
 public:
  CHost(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
        const std::string& folder, const std::string& errFile) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      if (name != "FIREBIRD" && !env.count(name)) environment.push_back(entry);
    }
    for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = fdopen(in[1], "w");
    output_ = fdopen(out[0], "r");
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  }
  ~CHost() {
    if (input_) fclose(input_);
    if (output_) fclose(output_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  // Reads "name=value" lines up to the line `until`; false at the end.
  bool readUntil(const std::string& until) {
    char line[4096];
    while (fgets(line, sizeof line, output_)) {
      std::string text(line);
      while (!text.empty() && text.back() == '\n') text.pop_back();
      if (text == until) return true;
      const auto eq = text.find('=');
      if (eq != std::string::npos) values[text.substr(0, eq)] = text.substr(eq + 1);
    }
    return false;
  }
  void goOn() {
    fputs("go\n", input_);
    fflush(input_);
  }
  int exitCode() {
    fclose(input_);
    input_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::map<std::string, std::string> values;

 private:
  pid_t pid_ = 0;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) r.push_back(line);
  return r;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Attachments of the host's user to a database, through `params`.
long long attachmentsOf(const std::string& database, const std::vector<std::string>& params) {
  db::Database d;
  d.setDatabaseName(database);
  d.params() = params;
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql("select count(*) from MON$ATTACHMENTS where MON$USER = :u");
  q.param("u").setString(kUser);
  q.open();
  const long long n = q.field(0).asInt();
  q.close();
  t.commit();
  return n;
}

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
  CHost host({PRELVANTO_C_HOST, libraryArg, database, kUser, password, std::to_string(c.calls)}, env,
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
  EXPECT_EQ(attachmentsOf(database, adminParams), 0) << "while the library is loaded";

  host.goOn();
  ASSERT_TRUE(host.readUntil("unloaded"));
  EXPECT_EQ(host.values["firebird_after_unload"], expectedFirebird);
  EXPECT_EQ(attachmentsOf(database, adminParams), 0) << "after the library is unloaded";
  host.goOn();
  EXPECT_EQ(host.exitCode(), 0) << readFile(errFile);
  db::Database::closeAllKept();
}

INSTANTIATE_TEST_SUITE_P(Hosts, NoQtHostTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
