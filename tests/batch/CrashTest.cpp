// A batch run stopped anywhere leaves an undo file that puts the database
// back as it was before the run: the run's process killed (at random times
// and right after commits), the database server killed under it, the disk
// full while the undo file grows. The run is a child process
// (batch_crash_child) over a list of a few hundred rows, codes repeated
// among them; the undo is `prelvanto batch --undo` in this process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "LocalServer.h"
#include "BatchCommandFixture.h"
#include "Sheets.h"
#include "cli/Commands.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/IniFile.h"
#include "stores/DbConfig.h"
#include "support/StoreFixture.h"
#include "workspace/ProcessState.h"

extern char** environ;

namespace batchtest {
namespace {

namespace fs = std::filesystem;

using Rows = std::map<std::string, std::map<std::string, std::string>>;

// Every row and column of the four tables a run writes, by table and key;
// doubles exactly.
struct Contents {
  std::map<std::string, Rows> tables;
  bool operator==(const Contents&) const = default;
};

Contents contentsOf(const std::string& database, const std::vector<std::string>& params) {
  Contents c;
  db::Database d;
  d.setDatabaseName(database);
  d.params() = params;
  d.connect();
  {
    db::Transaction t(d);
    t.start();
    db::Query q(t);
    for (const auto& [table, key] : std::vector<std::pair<std::string, std::string>>{
             {"PRODUTOS", "CODIGO"}, {"CALCULO", "CODIGO"}, {"TABELA", "CODIGO"}, {"N_PROMOCAO", "PRODUTO"}}) {
      q.setSql("select * from " + table);
      for (q.open(); !q.eof(); q.next()) {
        auto& row = c.tables[table][q.field(key).asString()];
        for (int i = 0; i < q.fieldCount(); ++i) {
          const db::Field& f = q.field(i);
          char b[64];
          std::snprintf(b, sizeof b, "%a", f.type() == db::Field::Type::Double && !f.isNull() ? f.asDouble() : 0.0);
          row[f.name()] = f.isNull() ? "null" : f.type() == db::Field::Type::Double ? std::string(b) : f.asString();
        }
      }
      q.close();
    }
    t.commit();
  }
  d.disconnect();
  db::Database::closeAllKept();
  return c;
}

// `after` with every calculation record that differs from `before` only in
// naming the user who undid it taken as `before`'s: a record put back
// names who put it back.
Contents withUndoUser(Contents after, const Contents& before, const std::string& user) {
  for (auto& [code, row] : after.tables["CALCULO"]) {
    const auto was = before.tables.at("CALCULO").find(code);
    if (was == before.tables.at("CALCULO").end() || row.at("USUARIO") != user) continue;
    auto same = row;
    same["USUARIO"] = was->second.at("USUARIO");
    if (same == was->second) row = same;
  }
  return after;
}

struct Child {
  int exitCode = -1;
  bool killed = false;
  long long commits = -1;
  std::string out, err;
};

class CrashTest : public BatchCommandFixture {
 protected:
  void SetUp() override {
    BatchCommandFixture::SetUp();
    // A few hundred rows over the ordinary products of the demo store, each
    // listed about three times with other prices and flags.
    std::vector<Linha> lines;
    const auto codes =
        stores.query(dbName, "select Codigo, Bravon2 from Produtos where Codigo < 5000000 order by Codigo");
    for (std::size_t i = 0; i < 250; ++i) {
      const auto& p = codes[(i * 7) % codes.size()];
      const double base = p.asDouble("Bravon2") > 0 ? p.asDouble("Bravon2") : 50;
      const double price = std::round(base * (1.02 + 0.03 * static_cast<double>(i % 4)) * 100) / 100;
      lines.push_back({{"A", num(static_cast<double>(p.asInt("Codigo")))}, {"B", txt("BRAVON")},
                       {"C", num(static_cast<double>(i % 5 + 1))}, {"F", num(price)}});
    }
    listed = lines.size();
    sheet = stores.folder() / "lista.xlsx";
    saveXlsx(sheet, lines);
    db::Database::closeAllKept();
    pristine = stores.folder() / "pristine.fdb";
    fs::copy_file(dbName, pristine);
  }

  // The database as before the run, no undo file.
  void reset() {
    db::Database::closeAllKept();
    fs::copy_file(pristine, dbName, fs::copy_options::overwrite_existing);
    fs::remove_all(lists);
  }

  // batch_crash_child with `options` before a calculation run of the list.
  // `whileRunning` is called with the child's process id once it started.
  Child run(const std::vector<std::string>& options, const std::function<void(pid_t)>& whileRunning = {}) {
    std::vector<std::string> args{PRELVANTO_CRASH_CHILD};
    args.insert(args.end(), options.begin(), options.end());
    for (const char* a : {"batch", "--store", "BRAVON", "--sheet"}) args.push_back(a);
    args.push_back(sheet.string());
    args.insert(args.end(), runOptions.begin(), runOptions.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("PRELVANTO_EXE_DIR=", 0) != 0) env.push_back(*e);
    env.push_back("PRELVANTO_EXE_DIR=" + stores.folder().string());
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path log = stores.folder() / "child.err", output = stores.folder() / "child.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (whileRunning) whileRunning(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    Child c;
    c.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log), outText(output);
    c.err.assign(std::istreambuf_iterator<char>(in), {});
    c.out.assign(std::istreambuf_iterator<char>(outText), {});
    if (const auto at = c.err.rfind("commits "); at != std::string::npos) c.commits = std::stoll(c.err.substr(at + 8));
    return c;
  }

  // The undo files the run left.
  std::vector<fs::path> undoFiles() {
    std::vector<fs::path> files;
    if (!fs::exists(lists)) return files;
    for (const auto& e : fs::directory_iterator(lists))
      if (e.path().filename().string().rfind("Desfazer-", 0) == 0) files.push_back(e.path());
    return files;
  }

  // Undoes the run's file in this process; the exit code.
  int undo(std::string& err) {
    const std::vector<fs::path> files = undoFiles();
    EXPECT_EQ(files.size(), 1u);
    if (files.size() != 1) return -1;
    std::ostringstream o, e;
    const int rc = cli::runCommandLine({"batch", "--undo", files[0].string()}, o, e);
    const std::size_t summary = o.str().rfind("{\"undone\"");
    err = e.str() + (summary == std::string::npos ? o.str() : o.str().substr(summary));
    return rc;
  }

  // Each case: the run stopped, then the undo puts every row back.
  void expectUndoRestores(const std::string& what, const Child& c, const Contents& before) {
    SCOPED_TRACE(what + "\n" + c.err);
    std::string err;
    const Contents stopped = contentsOf(dbName, testsupport::StoreFixture::params());
    if (undoFiles().empty()) {
      EXPECT_EQ(stopped, before) << "no undo file, so nothing may have been written";
      return;
    }
    EXPECT_EQ(undo(err), 0) << err;
    EXPECT_EQ(withUndoUser(contentsOf(dbName, testsupport::StoreFixture::params()), before, "DEMO"), before) << err;
    // A killed run's file says that the run did not end, and how many list
    // rows it holds; one cut before its first list row says that it holds
    // none (the run wrote nothing, which the contents checked above).
    if (c.killed && err.find("the file holds no list row") == std::string::npos) {
      EXPECT_NE(err.find("\"runEnded\":false"), std::string::npos) << err;
      EXPECT_NE(err.find("the run of this file did not end"), std::string::npos) << err;
    }
    // A second undo of the same file has nothing left to do.
    EXPECT_EQ(undo(err), 0) << err;
    EXPECT_NE(err.find("\"putBack\":0,"), std::string::npos) << err;
  }

  fs::path pristine;
  std::size_t listed = 0;
  std::vector<std::string> extraEnvironment;
  std::vector<std::string> runOptions;  // after the list: the run's mode
};

TEST_F(CrashTest, AKilledRunLeavesAnUndoFileThatPutsEveryRowBack) {
  const Contents before = contentsOf(dbName, testsupport::StoreFixture::params());
  const Child whole = run({});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  ASSERT_GT(whole.commits, static_cast<long long>(listed));
  EXPECT_NE(contentsOf(dbName, testsupport::StoreFixture::params()), before);
  expectUndoRestores("the whole run", whole, before);

  std::mt19937 random(20270105);
  std::vector<long long> points{1, 2, whole.commits - 1, whole.commits};
  for (int i = 0; i < 3; ++i) points.push_back(std::uniform_int_distribution<long long>(3, whole.commits - 2)(random));
  for (long long at : points) {
    reset();
    const Child c = run({"--kill-at-commit", std::to_string(at)});
    EXPECT_TRUE(c.killed) << c.err;
    expectUndoRestores("killed after commit " + std::to_string(at), c, before);
  }
  // At times, not at commits: in the middle of a statement, of a line of
  // the undo file, before the first write. The child holds after its last
  // commit, so that the kill comes before the run's end however fast the
  // run went (a run that had ended and was killed while exiting is no
  // killed run).
  for (int i = 0; i < 2; ++i) {
    reset();
    const int ms = std::uniform_int_distribution<int>(50, 3000)(random);
    const Child c = run({"--hold-after-commit", std::to_string(whole.commits)}, [&](pid_t pid) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      ::kill(pid, SIGKILL);
    });
    EXPECT_TRUE(c.killed) << c.err;
    expectUndoRestores("killed after " + std::to_string(ms) + " ms", c, before);
  }
}

// The price-setting mode writes the listed codes' rows only, and records
// only those.
TEST_F(CrashTest, AKilledPriceSettingRunLeavesAnUndoFileThatPutsEveryRowBack) {
  runOptions = {"--nao-calcular"};
  const Contents before = contentsOf(dbName, testsupport::StoreFixture::params());
  const Child whole = run({});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  ASSERT_GT(whole.commits, static_cast<long long>(listed));
  const Contents after = contentsOf(dbName, testsupport::StoreFixture::params());
  EXPECT_NE(after.tables.at("PRODUTOS"), before.tables.at("PRODUTOS"));
  EXPECT_EQ(after.tables.at("CALCULO"), before.tables.at("CALCULO"));
  expectUndoRestores("the whole run", whole, before);
  std::mt19937 random(42);
  for (long long at : {1LL, std::uniform_int_distribution<long long>(2, whole.commits - 1)(random),
                       std::uniform_int_distribution<long long>(2, whole.commits - 1)(random), whole.commits}) {
    reset();
    const Child c = run({"--kill-at-commit", std::to_string(at)});
    EXPECT_TRUE(c.killed) << c.err;
    expectUndoRestores("killed after commit " + std::to_string(at), c, before);
  }
}

TEST_F(CrashTest, WhenTheUndoFileCannotGrowTheRowIsNotWrittenAndTheRunStopsUndoable) {
  const Contents before = contentsOf(dbName, testsupport::StoreFixture::params());
  const Child whole = run({});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const auto files = undoFiles();
  ASSERT_EQ(files.size(), 1u);
  const long long size = static_cast<long long>(fs::file_size(files[0]));
  std::mt19937 random(5);
  for (long long bytes : {100LL, std::uniform_int_distribution<long long>(200, size / 2)(random),
                          std::uniform_int_distribution<long long>(size / 2, size - 10)(random)}) {
    reset();
    const Child c = run({"--disk-bytes", std::to_string(bytes)});
    EXPECT_EQ(c.exitCode, 1) << c.err;
    EXPECT_NE(c.err.find("sem espaço no disco"), std::string::npos) << c.err;
    if (bytes > 300) {
      EXPECT_NE(c.err.find("arquivo de desfazer " + lists.string()), std::string::npos) << c.err;
    }
    expectUndoRestores("the disk full after " + std::to_string(bytes) + " bytes", c, before);
  }
}

// The store's database behind a Firebird server of the test's own, killed
// in the middle of the run: the run stops at the row it was in, and once
// the server is back the undo file puts every row back, that row too.
TEST_F(CrashTest, ARunWhoseServerIsKilledLeavesAnUndoFileThatPutsEveryRowBack) {
  if (const std::string why = dbtest::LocalServer::unavailableReason(); !why.empty()) GTEST_SKIP() << why;
  dbtest::LocalServer server;
  const fs::path file = stores.folder() / "bravon-servidor.fdb";
  db::Database::closeAllKept();
  fs::copy_file(pristine, file);
  const std::string remote = server.remoteName(file.string());
  stores::setConfiguredStorePath(stores.dbconfigPath().string(), 0, remote);
  {
    db::Database admin;
    admin.setDatabaseName(remote);
    admin.params() = server.params();
    admin.connect();
    db::Transaction t(admin);
    t.start();
    db::Query q(t);
    q.setSql("create or alter user DEMO password 'demo-no-servidor' using plugin Srp");
    q.execute();
    t.commit();
    admin.disconnect();
  }
  ::setenv("PRELVANTO_PASSWORD", "demo-no-servidor", 1);
  extraEnvironment = {"PRELVANTO_PASSWORD=demo-no-servidor"};
  dbName = remote;
  const Contents before = contentsOf(remote, server.params());
  const auto reset = [&] {
    db::Database::closeAllKept();
    server.stop();
    fs::copy_file(pristine, file, fs::copy_options::overwrite_existing);
    fs::remove_all(lists);
    server.start();
  };
  const Child whole = run({});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  std::mt19937 random(1234);
  for (int i = 0; i < 2; ++i) {
    reset();
    const long long at = std::uniform_int_distribution<long long>(3, whole.commits - 3)(random);
    const Child c = run({"--kill-process-at-commit", std::to_string(server.processId()), std::to_string(at)});
    SCOPED_TRACE("server killed after commit " + std::to_string(at) + "\n" + c.err);
    EXPECT_EQ(c.exitCode, 1);
    // The summary names the file and counts the rows that wrote.
    EXPECT_NE(c.out.find("\"runEnded\":false"), std::string::npos) << c.out;
    EXPECT_EQ(c.out.find("\"rowsWritten\":0,"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("\"undoFile\":\"" + lists.string()), std::string::npos) << c.out;
    server.stop();
    server.start();
    ASSERT_EQ(undoFiles().size(), 1u);
    EXPECT_NE(c.err.find("arquivo de desfazer " + undoFiles()[0].string()), std::string::npos);
    EXPECT_NE(contentsOf(remote, server.params()), before);
    std::string err;
    EXPECT_EQ(undo(err), 0) << err;
    EXPECT_EQ(withUndoUser(contentsOf(remote, server.params()), before, "DEMO"), before) << err;
  }
  ::unsetenv("PRELVANTO_PASSWORD");
}

}  // namespace
}  // namespace batchtest
