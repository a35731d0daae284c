// `prelvanto batch` of a list of N ordinary products at BRAVON, timed from
// outside as a person runs it: from the start of the program to its end, on
// a fresh copy of a scale-10 demo catalogue on disk. In both modes of a
// priced run: calculation (a list file, every row loaded, priced and saved)
// and price-setting (`--nao-calcular`, a sheet with a new price 2 a line,
// the six prices by the rule). Optionally against other builds of the
// program (`--other LABEL=PATH`, e.g. a build of an older commit), so that
// before and after are measured in the same run.
//
// Each mode and place against two floors measured in the same turns:
// - replay: the calls this build's run makes to its databases, recorded in
//   a run of its own before the rounds (PRELVANTO_CALL_RECORD) and sent
//   again by call_replay with a bare client loop (the same attachments,
//   transactions, statement texts, input messages and fetches, in the same
//   order) on a fresh copy of the same databases: what the database work of
//   the run costs, so run / replay is what the program adds;
// - bare updates: as many transactions as the recorded run started, each
//   one bare update of a product row and its commit (call_replay
//   --bare-updates): what the commits alone cost.
// The sides run in turns, the first moving on every round; medians.
//
// Once with the files embedded and once through the private Firebird server
// on loopback (Places.h), in the same run. Per side: seconds, rows a second,
// the transactions started on the store database per row (MON$NEXT_TRANSACTION
// before and after), the database pages written per row (the write calls of
// the program, embedded, or of the server: the kernel's I/O accounting; the
// engine writes one page a call, and with forced writes on each is
// synchronous), the process's CPU seconds and its peak resident memory. The program's output
// goes to a memory folder (/dev/shm); its list folder, where the undo file is
// written and flushed before each row writes, is on disk beside the databases,
// as a person's is.
//
//   cmake --build build --target prelvanto_cli call_replay bench_batch_command
//   build/bin/bench_batch_command [--rows N] [--rounds R] [--data DIR] [--modes calculate,price]
//                                 [--keep-records DIR] [--round-trips] [--other LABEL=PATH]...
//
// --keep-records copies each call record to DIR (calls-PLACE-MODE.bin), for
// `call_replay --texts`. --round-trips runs each program once more through
// the server, untimed, under strace, and reports its round trips a row: the
// replies it received from the server (recvfrom calls; the client reads one
// reply a call).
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
#include <sstream>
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
#include "support/XlsxWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScale = 10;
constexpr const char* kStrace = "/usr/bin/strace";

enum class Mode { Calculate, Price };

const char* modeName(Mode m) { return m == Mode::Calculate ? "calculate" : "price only (--nao-calcular)"; }

// What a side runs: a prelvanto executable, or the replay program on the
// record of this build's run, or its bare updates.
struct Side {
  enum Kind { Program, Replay, BareUpdates } kind = Program;
  std::string label;
  fs::path program;
};

// What one run of a side gave.
struct Run {
  double seconds = 0;
  double transactions = 0;  // started on the store database
  double writes = 0;        // write calls (the database's: one page each)
  double peakMiB = 0;       // the process's peak resident memory
  double cpu = 0;           // the process's CPU seconds (user and system)
  long long saved = 0;      // rows the review shows as saved
  long long roundTrips = -1;  // replies received from the server (under strace only)
};

struct SideFigures {
  std::vector<double> seconds, transactions, writes, peaks, cpu;
  long long saved = -1;  // of the last run
  long long roundTrips = -1;
};

int intArgument(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
  return fallback;
}

bool hasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == name) return true;
  return false;
}

std::string textArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return argv[i + 1];
  return {};
}

// Found once, at the start: a rebuild during a long run replaces the file.
fs::path executableFolder() {
  static const fs::path folder = fs::canonical("/proc/self/exe").parent_path();
  return folder;
}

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

// The first `rows` ordinary products of the catalogue: code and price 2.
std::vector<std::pair<std::int32_t, double>> firstProducts(const fs::path& storeDatabase, int rows) {
  db::Database d;
  d.params() = {"user_name=SYSDBA"};
  d.setDatabaseName(storeDatabase.string());
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql("select first " + std::to_string(rows) +
           " Codigo, Bravon2 from Produtos where Codigo < 5000000 order by Codigo");
  std::vector<std::pair<std::int32_t, double>> products;
  for (q.open(); !q.eof(); q.next())
    products.emplace_back(static_cast<std::int32_t>(q.field("Codigo").asInt()), q.field("Bravon2").asDouble());
  q.close();
  t.commit();
  d.disconnect();
  db::Database::closeAllKept();
  if (static_cast<int>(products.size()) != rows)
    throw std::runtime_error("the catalogue has only " + std::to_string(products.size()) + " ordinary products");
  return products;
}

// The list file of the products at their own price 2 (calculation mode).
void writeList(const std::vector<std::pair<std::int32_t, double>>& products, const fs::path& list) {
  dataset::Table table(dataset::batchListFields());
  for (const auto& [code, price2] : products) {
    table.append();
    table.field("Codigo").setInteger(code);
    table.field("Preco2").setFloat(price2);
    table.field("Empresa").setString("BRAVON");
    table.field("ABC").setString("-");
    table.post();
  }
  dataset::writeListFile(list, table);
}

// The sheet of the products with a new price 2, one more than their own
// (price-setting mode), and the column map it is read with.
void writeSheet(const std::vector<std::pair<std::int32_t, double>>& products, const fs::path& sheet) {
  sheettest::XlsxBook book;
  std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c></row>";
  int line = 2;
  for (const auto& [code, price2] : products) {
    const std::string r = std::to_string(line++);
    char price[32];
    std::snprintf(price, sizeof price, "%.2f", price2 + 1);
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(code) + "</v></c><c r=\"B" + r +
            "\" t=\"inlineStr\"><is><t>BRAVON</t></is></c><c r=\"C" + r + "\"><v>" + price + "</v></c></row>";
  }
  book.sheets.push_back({"Lista", rows});
  sheettest::writeXlsx(sheet, book);
}

constexpr const char* kColumnMap =
    "[LINHA]\r\nCabecalho=1\r\n[ABA]\r\nAba=1\r\n[COLUNA]\r\nCodigo=A\r\nEmpresa=B\r\n"
    "[NORMAL]\r\nPreco2=C\r\nRegraPrecoCalculo=1\r\n";

// The folders of one run: the copies of the store and support databases on
// disk beside the catalogue (at the same paths for every run, so that a
// recorded run's calls replay on the next copy), and a memory folder for the
// program's output.
class RunFolder {
 public:
  RunFolder(const fs::path& data, const fs::path& runs, const fs::path& memory, const benchsupport::Place& place)
      : disk_(runs / "run"), memory_(memory / "run") {
    fs::remove_all(disk_);
    fs::remove_all(memory_);
    fs::create_directories(disk_ / "exe");
    fs::create_directories(memory_);
    fs::create_directories(disk_ / "lists");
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
    std::ofstream(disk_ / "exe" / "config_columns.ini", std::ios::binary) << kColumnMap;
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(disk_, ec);
    fs::remove_all(memory_, ec);
  }
  const fs::path& store() const { return store_; }
  fs::path executables() const { return disk_ / "exe"; }
  fs::path lists() const { return disk_ / "lists"; }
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

// Everything one run needs besides its side.
struct Setup {
  const benchsupport::Place* place;
  Mode mode;
  fs::path data, runs, memory, list, sheet;
  fs::path record;                    // this build's call record of the mode and place
  long long recordedTransactions = 0;  // what the recorded run started
};

// How a run is made: timed, recording its calls, or counting its round trips.
enum class Purpose { Timed, Recording, CountingRoundTrips };

Run runOnce(const Side& side, const Setup& setup, Purpose purpose = Purpose::Timed) {
  const bool recording = purpose == Purpose::Recording;
  const benchsupport::Place& place = *setup.place;
  RunFolder folder(setup.data, setup.runs, setup.memory, place);
  const std::string database = place.databaseName(folder.store().string());
  const long long before = nextTransaction(database, place.adminParams());

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("FIREBIRD=", 0) != 0 && entry.rfind("PRELVANTO_", 0) != 0) env.push_back(entry);
  }
  // Each build with its own engine configuration; the replay with this build's.
  const fs::path engineFolder =
      (side.kind == Side::Program ? side.program.parent_path() : executableFolder()) / "firebird";
  env.push_back("FIREBIRD=" + engineFolder.string());
  env.push_back("PRELVANTO_EXE_DIR=" + folder.executables().string());
  env.push_back("PRELVANTO_LISTAS=" + folder.lists().string());
  env.push_back("PRELVANTO_PASSWORD=" + place.demoPassword());
  if (recording) env.push_back("PRELVANTO_CALL_RECORD=" + setup.record.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args;
  const std::vector<std::string> passwords = {"--password", "DEMO=" + place.demoPassword(), "--password",
                                              "SYSDBA=" + place.adminPassword()};
  if (side.kind == Side::Program) {
    args = {side.program.string(), "batch", "--store", "BRAVON", "--user", "DEMO"};
    if (setup.mode == Mode::Calculate) {
      args.insert(args.end(), {"--list", setup.list.string()});
    } else {
      args.insert(args.end(), {"--sheet", setup.sheet.string(), "--nao-calcular"});
    }
  } else if (side.kind == Side::Replay) {
    args = {side.program.string(), setup.record.string()};
    args.insert(args.end(), passwords.begin(), passwords.end());
  } else {
    args = {side.program.string(), "--bare-updates", std::to_string(setup.recordedTransactions), "--database",
            database, "--user", "DEMO"};
    args.insert(args.end(), passwords.begin(), passwords.end());
  }
  // Started through call_replay --measure, which reports the program's write
  // calls and its own peak memory.
  const fs::path measured = setup.memory / "measured.txt";
  const fs::path traced = setup.memory / "strace.txt";
  if (purpose == Purpose::CountingRoundTrips)
    args.insert(args.begin(), {kStrace, "-f", "-c", "-e", "trace=recvfrom", "-o", traced.string()});
  args.insert(args.begin(), {(executableFolder() / "call_replay").string(), "--measure", measured.string()});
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
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) throw std::runtime_error("cannot start " + side.program.string());
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("lost " + side.program.string());
  Run r;
  r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const long long serverCalls = server ? benchsupport::writeCalls(std::to_string(server)) - serverBefore : 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream err(folder.errors());
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    throw std::runtime_error(side.label + " failed: " + text.substr(0, 2000));
  }
  long long calls = 0, peakKiB = 0, cpuMs = 0;
  std::ifstream(measured) >> calls >> peakKiB >> cpuMs;
  const long long after = nextTransaction(database, place.adminParams());
  // The first reading's transaction is counted in `before`; the second's is left out.
  r.transactions = static_cast<double>(after - before - 1);
  r.writes = static_cast<double>(calls + serverCalls);
  r.peakMiB = static_cast<double>(peakKiB) / 1024.0;
  r.cpu = static_cast<double>(cpuMs) / 1000.0;
  r.saved = side.kind == Side::Program ? countOf(folder.output(), "\"Calculado\":\"SIM\"") : -1;
  if (purpose == Purpose::CountingRoundTrips) {
    std::ifstream in(traced);
    for (std::string line; std::getline(in, line);)
      if (line.find("recvfrom") != std::string::npos) {
        std::istringstream fields(line);
        std::string percent, seconds, usecs, calls;
        fields >> percent >> seconds >> usecs >> calls;
        r.roundTrips = std::atoll(calls.c_str());
      }
  }
  if (side.kind != Side::Program) {
    std::ifstream out(folder.output());
    std::string line;
    std::getline(out, line);
    std::printf("    %s: %s\n", side.label.c_str(), line.c_str());
  }
  return r;
}

void report(const std::vector<Side>& sides, const std::vector<SideFigures>& figures, int rows) {
  const double first = benchsupport::median(figures[0].seconds);
  double replay = 0, bare = 0;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    if (sides[i].kind == Side::Replay) replay = benchsupport::median(figures[i].seconds);
    if (sides[i].kind == Side::BareUpdates) bare = benchsupport::median(figures[i].seconds);
  }
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const SideFigures& f = figures[i];
    const double s = benchsupport::median(f.seconds);
    std::printf("    %-14s %8.3f s (CPU %.3f s), %6.0f rows a second; per row %.2f transactions, %.1f writes; peak "
                "%.1f MiB",
                sides[i].label.c_str(), s, benchsupport::median(f.cpu), rows / s,
                benchsupport::median(f.transactions) / rows, benchsupport::median(f.writes) / rows,
                benchsupport::median(f.peaks));
    if (sides[i].kind == Side::Program) {
      std::printf(" (%lld of %d saved); / replay %.2f, / bare updates %.2f", f.saved, rows, replay > 0 ? s / replay : 0,
                  bare > 0 ? s / bare : 0);
      if (i > 0) std::printf("; %s is %.2f times as fast", sides[0].label.c_str(), s / first);
      if (f.roundTrips >= 0) std::printf("; %.1f round trips a row", static_cast<double>(f.roundTrips) / rows);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  executableFolder();
  const int rows = intArgument(argc, argv, "--rows", 1000);
  const int rounds = intArgument(argc, argv, "--rounds", rows > 2000 ? 2 : 3);
  std::vector<Mode> modes;
  {
    const std::string m = textArgument(argc, argv, "--modes");
    if (m.empty() || m.find("calc") != std::string::npos) modes.push_back(Mode::Calculate);
    if (m.empty() || m.find("price") != std::string::npos) modes.push_back(Mode::Price);
  }
  std::vector<Side> sides = {{Side::Program, "this build", executableFolder() / "prelvanto"}};
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--other") {
      const std::string v = argv[i + 1];
      const auto eq = v.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "--other takes LABEL=PATH\n");
        return 2;
      }
      sides.push_back({Side::Program, v.substr(0, eq), fs::absolute(v.substr(eq + 1))});
    }
  sides.push_back({Side::Replay, "replay", executableFolder() / "call_replay"});
  sides.push_back({Side::BareUpdates, "bare updates", executableFolder() / "call_replay"});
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
  Setup setup;
  setup.data = data;
  setup.runs = data.parent_path() / (data.filename().string() + "-batch-runs");
  setup.memory = fs::exists("/dev/shm") ? fs::path("/dev/shm") / ("prelvanto-batch-" + std::to_string(getpid()))
                                        : setup.runs / "memory";
  fs::create_directories(setup.runs);
  fs::create_directories(setup.memory);
  setup.list = setup.memory / "list.xml";
  setup.sheet = setup.memory / "list.xlsx";

  struct Result {
    std::string place;
    Mode mode;
    std::vector<SideFigures> figures;
  };
  std::vector<Result> results;
  int status = 0;
  std::printf("prelvanto batch, %d rows at BRAVON, on a copy of the scale-%d demo catalogue on disk (%s); "
              "medians of %d rounds, the sides in turns; load average %s\n",
              rows, kScale, data.c_str(), rounds, loadAtStart.c_str());
  try {
    const auto products = firstProducts(schema::DemoSetup::storeDatabasePath(data, stores::kMainStore), rows);
    writeList(products, setup.list);
    writeSheet(products, setup.sheet);
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty())
      std::printf("No server column: %s\n", why.c_str());
    for (int p = 0; p < 2; ++p) {
      if (p == 1 && !benchsupport::serverUnavailableReason().empty()) break;
      setup.place = p == 0 ? &benchsupport::embedded() : &benchsupport::server();
      for (Mode mode : modes) {
        setup.mode = mode;
        setup.record = setup.memory / "calls.bin";
        std::printf("%s, %s: recording this build's calls\n", setup.place->label(), modeName(mode));
        std::fflush(stdout);
        setup.recordedTransactions =
            static_cast<long long>(runOnce(sides[0], setup, Purpose::Recording).transactions);
        if (const std::string keep = textArgument(argc, argv, "--keep-records"); !keep.empty()) {
          fs::create_directories(keep);
          fs::copy_file(setup.record,
                        fs::path(keep) / (std::string("calls-") + setup.place->label() + "-" +
                                          (mode == Mode::Calculate ? "calculate" : "price") + ".bin"),
                        fs::copy_options::overwrite_existing);
        }
        std::printf("  recorded (%lld transactions, %.1f MiB of record); the rounds, load average %s\n",
                    setup.recordedTransactions, static_cast<double>(fs::file_size(setup.record)) / (1 << 20),
                    loadAverage().c_str());
        std::fflush(stdout);
        std::vector<SideFigures> figures(sides.size());
        std::vector<std::function<void()>> turns;
        for (std::size_t i = 0; i < sides.size(); ++i)
          turns.push_back([&, i] {
            const Run r = runOnce(sides[i], setup);
            figures[i].seconds.push_back(r.seconds);
            figures[i].transactions.push_back(r.transactions);
            figures[i].writes.push_back(r.writes);
            figures[i].peaks.push_back(r.peakMiB);
            figures[i].cpu.push_back(r.cpu);
            figures[i].saved = r.saved;
          });
        benchsupport::Rotation rotation(sides.size());
        for (int round = 0; round < rounds; ++round) rotation.run(turns);
        if (p == 1 && hasArgument(argc, argv, "--round-trips") && fs::exists(kStrace))
          for (std::size_t i = 0; i < sides.size(); ++i)
            if (sides[i].kind == Side::Program)
              figures[i].roundTrips = runOnce(sides[i], setup, Purpose::CountingRoundTrips).roundTrips;
        results.push_back({setup.place->label(), mode, figures});
        std::printf("%s, %s (load average %s)\n", setup.place->label(), modeName(mode), loadAverage().c_str());
        report(sides, figures, rows);
        std::fflush(stdout);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_batch_command: %s\n", e.what());
    status = 1;
  }
  benchsupport::stopServer();
  std::error_code ec;
  fs::remove_all(setup.runs, ec);
  fs::remove_all(setup.memory, ec);

  std::printf("\nsummary: %d rows, medians of %d rounds\n", rows, rounds);
  for (const Result& r : results) {
    std::printf("%s, %s\n", r.place.c_str(), modeName(r.mode));
    report(sides, r.figures, rows);
  }
  std::printf("load average (1, 5, 15 min): %s at the start, %s at the end\n", loadAtStart.c_str(),
              loadAverage().c_str());
  return results.empty() ? 1 : status;
}
