// `prelvanto batch` of a list of N ordinary products at BRAVON (calculation
// mode, every row priced and saved), timed from outside as a person runs
// it: from the start of the program to its end, on a fresh copy of a
// scale-10 demo catalogue on disk. Optionally against other builds of the
// program (`--other LABEL=PATH`, e.g. a build of an older commit), so that
// before and after are measured in the same run, the sides in turns.
//
// Once with the files embedded and once through the private Firebird server
// on loopback (Places.h), in the same run. Per side: seconds, rows a second,
// the transactions the run started (MON$NEXT_TRANSACTION of the store
// database before and after) and the database pages written to disk, per
// row: the write calls of the program (embedded) or of the server (the
// kernel's I/O accounting of the process); the engine writes one page a
// call, and with forced writes on each is synchronous. The program's output
// and its list folder go to a memory folder (/dev/shm); their few buffered
// writes are counted too.
//
//   cmake --build build --target prelvanto_cli bench_batch_command
//   build/bin/bench_batch_command [--rows N] [--rounds R] [--data DIR] [--other LABEL=PATH]...
//
// Without --data the scale-10 catalogue is `bench-data/scale-10` beside the
// executables' folder, made on first use (about a minute).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Places.h"
#include "Rotation.h"
#include "WriteCalls.h"
#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/IniFile.h"
#include "schema/DemoSetup.h"
#include "stores/StoreRegistry.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScale = 10;

struct Side {
  std::string label;
  fs::path program;  // a prelvanto executable
};

// What one run of a side gave.
struct Run {
  double seconds = 0;
  double transactions = 0;  // started on the store database
  double writes = 0;        // write calls (the database's: one page each)
  long long saved = 0;      // rows the review shows as saved
};

struct SideFigures {
  std::vector<double> seconds, transactions, writes;
  long long saved = -1;  // of the last run
};

int intArgument(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
  return fallback;
}

std::string textArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return argv[i + 1];
  return {};
}

fs::path executableFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

// The number the store database gives its next transaction.
long long nextTransaction(const std::string& database, const std::vector<std::string>& params) {
  db::Database d;
  d.params() = params;
  d.setDatabaseName(database);
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql("select MON$NEXT_TRANSACTION as t from MON$DATABASE");
  q.open();
  const long long next = q.field("t").asInt();
  q.close();
  t.commit();
  d.disconnect();
  db::Database::closeAllKept();
  return next;
}

// The list file of the first `rows` ordinary products of the catalogue at
// their own price 2.
void writeList(const fs::path& storeDatabase, int rows, const fs::path& list) {
  db::Database d;
  d.params() = {"user_name=SYSDBA"};
  d.setDatabaseName(storeDatabase.string());
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql("select first " + std::to_string(rows) +
           " Codigo, Bravon2 from Produtos where Codigo < 5000000 order by Codigo");
  dataset::Table table(dataset::batchListFields());
  int count = 0;
  for (q.open(); !q.eof(); q.next(), ++count) {
    table.append();
    table.field("Codigo").setInteger(static_cast<std::int32_t>(q.field("Codigo").asInt()));
    table.field("Preco2").setFloat(q.field("Bravon2").asDouble());
    table.field("Empresa").setString("BRAVON");
    table.field("ABC").setString("-");
    table.post();
  }
  q.close();
  t.commit();
  d.disconnect();
  db::Database::closeAllKept();
  if (count != rows) throw std::runtime_error("the catalogue has only " + std::to_string(count) + " ordinary products");
  dataset::writeListFile(list, table);
}

// The folders of one run: the copies of the store and support databases on
// disk beside the catalogue, and a memory folder for the program's output.
class RunFolder {
 public:
  RunFolder(const fs::path& data, const fs::path& runs, const fs::path& memory, const benchsupport::Place& place)
      : disk_(runs / "run"), memory_(memory / "run") {
    fs::remove_all(disk_);
    fs::remove_all(memory_);
    fs::create_directories(disk_ / "exe");
    fs::create_directories(memory_ / "lists");
    store_ = disk_ / "bravon.fdb";
    fs::copy_file(schema::DemoSetup::storeDatabasePath(data, stores::kMainStore), store_);
    const fs::path support = disk_ / "support.fdb";
    fs::copy_file(schema::DemoSetup::supportDatabasePath(data), support);
    // The other stores stay where they are: a run at BRAVON opens none of them.
    {
      platform::IniFile ini((disk_ / "exe" / "dbconfig.ini").string());
      ini.writeString("DB", std::string(stores::kSupportIniKey), support.string());
      for (int i = 0; i < stores::kStoreCount; ++i)
        ini.writeString("DB", std::string(stores::kStores[static_cast<std::size_t>(i)].iniKey),
                        i == stores::kMainStore ? store_.string()
                                                : schema::DemoSetup::storeDatabasePath(data, i).string());
    }
    benchsupport::pointDbConfigAt(disk_ / "exe" / "dbconfig.ini", place);
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(disk_, ec);
    fs::remove_all(memory_, ec);
  }
  const fs::path& store() const { return store_; }
  fs::path executables() const { return disk_ / "exe"; }
  fs::path lists() const { return memory_ / "lists"; }
  fs::path output() const { return memory_ / "out.txt"; }
  fs::path errors() const { return memory_ / "err.txt"; }

 private:
  fs::path disk_, memory_, store_;
};

long long countOf(const fs::path& file, const std::string& text) {
  std::ifstream in(file);
  std::string line;
  long long n = 0;
  while (std::getline(in, line)) n += line.find(text) != std::string::npos;
  return n;
}

Run runOnce(const Side& side, const benchsupport::Place& place, const fs::path& data, const fs::path& runs,
            const fs::path& memory, const fs::path& list) {
  RunFolder folder(data, runs, memory, place);
  const std::string database = place.databaseName(folder.store().string());
  const long long before = nextTransaction(database, place.adminParams());

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("FIREBIRD=", 0) != 0 && entry.rfind("PRELVANTO_", 0) != 0) env.push_back(entry);
  }
  // Each build with its own engine configuration.
  env.push_back("FIREBIRD=" + (side.program.parent_path() / "firebird").string());
  env.push_back("PRELVANTO_EXE_DIR=" + folder.executables().string());
  env.push_back("PRELVANTO_LISTAS=" + folder.lists().string());
  env.push_back("PRELVANTO_PASSWORD=" + place.demoPassword());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {side.program.string(), "batch", "--store", "BRAVON", "--list", list.string(),
                                   "--user", "DEMO"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, folder.output().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, folder.errors().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  const long server = benchsupport::serverProcessId();
  const long long serverBefore = server ? benchsupport::writeCalls(std::to_string(server)) : 0;
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, side.program.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) throw std::runtime_error("cannot start " + side.program.string());
  // Ended but not reaped yet: its counters are still there.
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0)
    throw std::runtime_error("lost " + side.program.string());
  Run r;
  r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const long long calls = benchsupport::writeCalls(std::to_string(pid)) +
                          (server ? benchsupport::writeCalls(std::to_string(server)) - serverBefore : 0);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("lost " + side.program.string());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream err(folder.errors());
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    throw std::runtime_error(side.label + " failed: " + text.substr(0, 2000));
  }
  const long long after = nextTransaction(database, place.adminParams());
  // The first reading's transaction is counted in `before`; the second's is left out.
  r.transactions = static_cast<double>(after - before - 1);
  r.writes = static_cast<double>(calls);
  r.saved = countOf(folder.output(), "\"Calculado\":\"SIM\"");
  return r;
}

void report(const std::vector<Side>& sides, const std::vector<SideFigures>& figures, int rows) {
  const double first = benchsupport::median(figures[0].seconds);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const SideFigures& f = figures[i];
    const double s = benchsupport::median(f.seconds);
    std::printf("  %-12s %8.3f s, %6.0f rows a second (%lld of %d saved); per row %.2f transactions, %.1f writes",
                sides[i].label.c_str(), s, rows / s, f.saved, rows, benchsupport::median(f.transactions) / rows,
                benchsupport::median(f.writes) / rows);
    if (i > 0) std::printf("; %s is %.2f times as fast", sides[0].label.c_str(), s / first);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = intArgument(argc, argv, "--rows", 1000);
  const int rounds = intArgument(argc, argv, "--rounds", rows > 2000 ? 2 : 3);
  std::vector<Side> sides = {{"this build", executableFolder() / "prelvanto"}};
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--other") {
      const std::string v = argv[i + 1];
      const auto eq = v.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "--other takes LABEL=PATH\n");
        return 2;
      }
      sides.push_back({v.substr(0, eq), fs::absolute(v.substr(eq + 1))});
    }
  for (const Side& s : sides)
    if (!fs::exists(s.program)) {
      std::fprintf(stderr, "no program %s\n", s.program.c_str());
      return 2;
    }

  fs::path data = textArgument(argc, argv, "--data");
  if (data.empty()) data = executableFolder().parent_path() / "bench-data" / ("scale-" + std::to_string(kScale));
  data = fs::absolute(data);
  const std::string loadAtStart = loadAverage();
  if (!fs::exists(schema::DemoSetup::storeDatabasePath(data, stores::kMainStore))) {
    std::printf("making the scale-%d demo catalogue in %s\n", kScale, data.c_str());
    std::fflush(stdout);
    schema::DemoOptions options;
    options.scale = kScale;
    schema::DemoSetup::createDemo(data, {}, options);
    db::Database::closeAllKept();
  }
  const fs::path runs = data.parent_path() / (data.filename().string() + "-batch-runs");
  const fs::path memory = fs::exists("/dev/shm")
                              ? fs::path("/dev/shm") / ("prelvanto-batch-" + std::to_string(getpid()))
                              : runs / "memory";
  fs::create_directories(runs);
  fs::create_directories(memory);
  const fs::path list = memory / "list.xml";

  std::vector<std::pair<std::string, std::vector<SideFigures>>> places;
  int status = 0;
  try {
    writeList(schema::DemoSetup::storeDatabasePath(data, stores::kMainStore), rows, list);
    std::vector<const benchsupport::Place*> where = {&benchsupport::embedded()};
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty())
      std::printf("No server column: %s\n", why.c_str());
    for (int p = 0; p < 2; ++p) {
      if (p == 1) {
        if (!benchsupport::serverUnavailableReason().empty()) break;
        where.push_back(&benchsupport::server());
      }
      const benchsupport::Place& place = *where.back();
      std::vector<SideFigures> figures(sides.size());
      std::vector<std::function<void()>> turns;
      for (std::size_t i = 0; i < sides.size(); ++i)
        turns.push_back([&, i] {
          const Run r = runOnce(sides[i], place, data, runs, memory, list);
          figures[i].seconds.push_back(r.seconds);
          figures[i].transactions.push_back(r.transactions);
          figures[i].writes.push_back(r.writes);
          figures[i].saved = r.saved;
        });
      benchsupport::Rotation rotation(sides.size());
      for (int round = 0; round < rounds; ++round) rotation.run(turns);
      places.emplace_back(place.label(), std::move(figures));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_batch_command: %s\n", e.what());
    status = 1;
  }
  benchsupport::stopServer();
  std::error_code ec;
  fs::remove_all(runs, ec);
  fs::remove_all(memory, ec);

  std::printf("prelvanto batch, %d rows at BRAVON, calculation mode, on a copy of the scale-%d demo catalogue on disk "
              "(%s); medians of %d rounds, the sides in turns\n",
              rows, kScale, data.c_str(), rounds);
  for (const auto& [label, figures] : places) {
    std::printf("%s\n", label.c_str());
    report(sides, figures, rows);
  }
  std::printf("load average (1, 5, 15 min): %s at the start, %s at the end\n", loadAtStart.c_str(),
              loadAverage().c_str());
  return places.empty() ? 1 : status;
}
