// The sales footer through the main window, on the scaled demo catalogue of
// `prelvanto demo-setup --scale N` (at 100: 100 000 products and a million
// order lines per store), once with the files embedded and once through a
// private Firebird server on loopback, in the same run.
//
// One store's footer (ExibirRodape for the walk-through product 1 234 567 at
// BRAVON, about ten thousand order lines over the year) against
//   - bare: the same two statements with the same switch of a connection to
//     the store and back and the same transactions (the pair restarted for
//     reading before each statement), every row and column read;
//   - floor: the two statements kept prepared, run in one reading
//     transaction on a connection that stays on the store.
// "TOTAL GERAL" (the thirteen stores read at the same time) against
//   - bare: the same three statements per store on thirteen threads, each
//     on a connection and transactions of its own, as the window reads them
//     (the same kept attachments, with the readers' page cache);
//   - floor: the slowest single store, each store's statements kept
//     prepared in one reading transaction on a connection of its own (with
//     the readers' page cache), timed alone;
//   - and, for comparison, the thirteen stores one after another on one
//     switched connection (how the total was read before).
// The sides run in turns (the first one moving on every round); the
// figures are medians.
//
// The data folder: $PRELVANTO_BENCH_DATA, else bench-data/scale-100 beside
// the executables' folder; when its databases are missing they are made
// there (scale $PRELVANTO_BENCH_SCALE, default 100; about a quarter of an
// hour at 100).
//
//   build/bin/prelvanto demo-setup --data build/bench-data/scale-100 --scale 100
//   build/bin/bench_footer
#include <firebird/Interface.h>
#include <dirent.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Places.h"
#include "Rotation.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "platform/Date.h"
#include "platform/Paths.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoCatalogueScale.h"
#include "schema/DemoSetup.h"
#include "stores/StoreRegistry.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/Footer.h"
#include "workspace/FooterRead.h"
#include "workspace/TFormPrincipal.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Place;

constexpr long long kProduct = schema::demo::kWalkThrough;
constexpr int kStoreRounds = 40;
constexpr int kChainRounds = 12;
constexpr const char* kStock = "select Estoque_Atual from Produtos where Codigo = :Codigo";

long sink = 0;

// CPU seconds used so far by this process (every thread: the embedded
// engine works on the reading threads) and by the private server, a child of
// this process, when it runs.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double serverCpuSeconds() {
  double seconds = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  const long ticks = sysconf(_SC_CLK_TCK);
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    std::ifstream f(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(f, line)) continue;
    const auto end = line.rfind(')');
    const auto start = line.find('(');
    if (end == std::string::npos || start == std::string::npos || line.substr(start + 1, end - start - 1) != "firebird")
      continue;
    std::istringstream fields(line.substr(end + 2));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    if (parent != getpid()) continue;
    std::string ignored;
    for (int i = 0; i < 9; ++i) fields >> ignored;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    seconds += static_cast<double>(utime + stime) / static_cast<double>(ticks);
  }
  closedir(proc);
  return seconds;
}

double cpuSeconds() { return processCpuSeconds() + serverCpuSeconds(); }

// A side of a rotation that also keeps the CPU seconds each of its runs used.
std::function<void()> withCpu(std::function<void()> side, std::vector<double>& cpu) {
  return [side = std::move(side), &cpu] {
    const double before = cpuSeconds();
    side();
    cpu.push_back(cpuSeconds() - before);
  };
}

void readAll(db::Query& q) {
  for (q.open(); !q.eof(); q.next())
    for (int i = 0; i < q.fieldCount(); ++i) sink += static_cast<long>(q.field(i).asString().size());
  q.close();
}

void setParams(db::Query& q, const platform::Date& today) {
  if (q.hasParam("Codigo")) q.param("Codigo").setInt(kProduct);
  if (q.hasParam("Desde")) q.param("Desde").setDate(today.addDays(-366));
}

// A statement as the window's one query runs it: the pair restarted for
// reading, the text set, every row read.
void asTheWindow(db::Query& q, db::Transaction& t, const char* sql, const platform::Date& today) {
  db::restartForReading(q, t);
  q.setSql(sql);
  setParams(q, today);
  readAll(q);
}

// One store's footer the way the window issues it: switch there, the two
// statements, switch back.
class SwitchedConnection {
 public:
  SwitchedConnection(const std::string& store, const std::string& home, const std::vector<std::string>& params)
      : store_(store), home_(home) {
    db_.params() = params;
    db_.setDatabaseName(home_);
    db_.connect();
  }
  void run(const std::vector<const char*>& sqls) {
    const platform::Date today = platform::Date::today();
    switchTo(store_);
    for (const char* sql : sqls) asTheWindow(q_, t_, sql, today);
    switchTo(home_);
  }
  // The statements at each of `bancos` in turn, then back.
  void runAt(const std::vector<std::string>& databases, const std::vector<const char*>& sqls) {
    const platform::Date today = platform::Date::today();
    for (const std::string& database : databases) {
      switchTo(database);
      for (const char* sql : sqls) asTheWindow(q_, t_, sql, today);
    }
    switchTo(home_);
  }
  void switchTo(const std::string& name) {
    db_.disconnect();
    db_.setDatabaseName(name);
    db_.connect();
  }

 private:
  std::string store_, home_;
  db::Database db_;
  db::Transaction t_{db_};
  db::Query q_{t_};
};

// Statements kept prepared on a connection that stays on one database, run
// in one transaction.
class KeptPrepared {
 public:
  KeptPrepared(const std::string& database, const std::vector<std::string>& params, const std::vector<const char*>& sqls,
               int pageBuffers = 0) {
    db_.params() = params;
    db_.setPageBuffers(pageBuffers);
    db_.setDatabaseName(database);
    db_.connect();
    for (const char* sql : sqls) {
      queries_.push_back(std::make_unique<db::Query>(t_));
      queries_.back()->setSql(sql);
    }
    run();  // prepares them
  }
  void run() {
    const platform::Date today = platform::Date::today();
    t_.startReading();
    for (auto& q : queries_) {
      setParams(*q, today);
      readAll(*q);
    }
    t_.commit();
  }

 private:
  db::Database db_;
  db::Transaction t_{db_};
  std::vector<std::unique_ptr<db::Query>> queries_;
};

// What one place measured.
struct Figures {
  double store = 0, storeBare = 0, storeFloor = 0;
  double chain = 0, chainBare = 0, chainFloor = 0, chainOneByOne = 0;
  // CPU seconds of one run: the window's total, the bare side, the thirteen
  // stores alone added up.
  double chainCpu = 0, chainBareCpu = 0, chainFloorCpu = 0;
  double load = 0;  // the machine's load average over the last minute, at the end
  double peakMemoryMb = 0;  // the process's peak resident memory so far
  std::string storeUnits, chainUnits;
};

workspace::TFormPrincipal* openWindow(const Place& place, const std::string& bravon) {
  plugin::ArgumentsCallProc a;
  a.legend = "Prelvanto";
  a.idLibrary = 1;
  a.dbName = place.databaseName(bravon);
  a.usuario = "DEMO";
  a.passwordText = place.demoPassword();
  workspace::TFormPrincipal* window = plugin::CallProc(a);
  if (!window) throw std::runtime_error("the window did not open");
  ui::runEvent([window] {
    window->eCodigo->setFocus();
    window->eCodigo->setText(std::to_string(kProduct));
    window->eData->setFocus();
  });
  if (!workspace::state().ProdutoCarregado) throw std::runtime_error("the product did not load");
  return window;
}

Figures measure(const Place& place, const fs::path& data) {
  std::vector<std::string> storeDatabases;
  for (int i = 0; i < stores::kStoreCount; ++i)
    storeDatabases.push_back(place.databaseName(schema::DemoSetup::storeDatabasePath(data, i).string()));
  const std::string bravon = schema::DemoSetup::storeDatabasePath(data, 0).string();
  workspace::TFormPrincipal* window = openWindow(place, bravon);
  // The window's connection lines: the bare sides log in as the same user.
  const std::vector<std::string> params = window->AIBVOQ.params();
  Figures m;

  // One store.
  {
    const std::vector<const char*> sqls{workspace::kSqlSalesFooter, workspace::kSqlArrivalFooter};
    SwitchedConnection bare(storeDatabases[0], storeDatabases[0], params);
    KeptPrepared floor(storeDatabases[0], params, sqls);
    window->cBravon->setChecked(true);
    benchsupport::Rotation r(3);
    for (int i = 0; i < kStoreRounds; ++i)
      r.run({[&] { ui::runEvent([&] { window->ExibirRodape(); }); }, [&] { bare.run(sqls); },
             [&] { floor.run(); }});
    m.store = r.median(0), m.storeBare = r.median(1), m.storeFloor = r.median(2);
    m.storeUnits = window->Label43->caption();
  }

  // The chain's total.
  {
    const std::vector<const char*> sqls{workspace::kSqlSalesFooter, workspace::kSqlArrivalFooter, kStock};
    auto inParallel = [&] {
      std::vector<std::thread> readers;
      for (const std::string& store : storeDatabases)
        readers.emplace_back([&, store] {
          db::Database d;
          d.params() = params;
          d.setPageBuffers(workspace::kChainReaderPageBuffers);
          d.setDatabaseName(store);
          d.connect();
          db::Transaction t(d);
          db::Query q(t);
          const platform::Date today = platform::Date::today();
          for (const char* sql : sqls) asTheWindow(q, t, sql, today);
          t.commit();
        });
      for (std::thread& l : readers) l.join();
    };
    std::vector<std::unique_ptr<KeptPrepared>> alone;
    for (const std::string& store : storeDatabases)
      alone.push_back(std::make_unique<KeptPrepared>(store, params, sqls, workspace::kChainReaderPageBuffers));
    // Each store alone, timed one by one: the floor is the slowest.
    std::vector<std::vector<double>> perStore(storeDatabases.size());
    auto eachStoreAlone = [&] {
      for (std::size_t i = 0; i < alone.size(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        alone[i]->run();
        perStore[i].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      }
    };
    // One connection switched from store to store, the statements as the
    // window runs them at each.
    SwitchedConnection switched(storeDatabases[0], storeDatabases[0], params);
    auto oneAfterAnother = [&] { switched.runAt(storeDatabases, sqls); };
    window->cTotal->setChecked(true);
    benchsupport::Rotation r(4);
    std::vector<double> cpu[3];
    const std::vector<std::function<void()>> sides{
        withCpu([&] { ui::runEvent([&] { window->ExibirRodape(); }); }, cpu[0]), withCpu(inParallel, cpu[1]),
        withCpu(eachStoreAlone, cpu[2]), oneAfterAnother};
    for (int i = 0; i < kChainRounds; ++i) r.run(sides);
    m.chain = r.median(0), m.chainBare = r.median(1), m.chainOneByOne = r.median(3);
    m.chainCpu = benchsupport::median(cpu[0]), m.chainBareCpu = benchsupport::median(cpu[1]);
    m.chainFloorCpu = benchsupport::median(cpu[2]);
    double loads[1] = {0};
    if (getloadavg(loads, 1) == 1) m.load = loads[0];
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    m.peakMemoryMb = static_cast<double>(u.ru_maxrss) / 1024.0;
    for (const auto& times : perStore) m.chainFloor = std::max(m.chainFloor, benchsupport::median(times));
    m.chainUnits = window->Label43->caption();
  }
  plugin::destroyAllWindows();
  return m;
}

// The plan of a statement as the engine chooses it, through the client API.
std::string planOf(const std::string& database, const std::string& sql) {
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::ThrowStatusWrapper status(master->getStatus());
  Firebird::IProvider* provider = master->getDispatcher();
  Firebird::IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
  std::string text;
  try {
    Firebird::IAttachment* att =
        provider->attachDatabase(&status, database.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    Firebird::ITransaction* tra = att->startTransaction(&status, 0, nullptr);
    Firebird::IStatement* stmt = att->prepare(&status, tra, 0, db::translateNamedParams(sql).sql.c_str(), 3,
                                              Firebird::IStatement::PREPARE_PREFETCH_DETAILED_PLAN);
    const char* p = stmt->getPlan(&status, true);
    text = p ? p : "";
    stmt->free(&status);
    tra->commit(&status);
    att->detach(&status);
  } catch (const Firebird::FbException& e) {
    char buffer[512];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
    text = std::string("(no plan: ") + buffer + ")";
  }
  dpb->dispose();
  provider->release();
  status.dispose();
  return text;
}

fs::path dataFolder() {
  if (const char* env = std::getenv("PRELVANTO_BENCH_DATA"); env && *env) return env;
  return (fs::path(platform::executableFolder()) / ".." / "bench-data" / "scale-100").lexically_normal();
}

void printRow(const char* label, double window, double bare, double floor) {
  std::printf("  %-34s %9.2f ms  bare %9.2f ms  floor %9.2f ms  window/bare %5.2f  window/floor %5.2f\n", label,
              window * 1e3, bare * 1e3, floor * 1e3, window / bare, window / floor);
}

}  // namespace

int main() {
  const fs::path data = dataFolder();
  schema::DemoOptions options;
  if (const char* env = std::getenv("PRELVANTO_BENCH_SCALE"); env && *env)
    options.scale = std::atoi(env);
  else
    options.scale = 100;
  if (!fs::exists(schema::DemoSetup::storeDatabasePath(data, 0))) {
    std::printf("Making the scaled demo (scale %d) in %s; this takes a while.\n", options.scale, data.c_str());
    schema::DemoSetup::createDemo(data, {}, options);
  }
  // The plug-in reads "dbconfig.ini" from the executable's folder: one of
  // its own, naming the data folder's databases.
  const fs::path folder = fs::temp_directory_path() / ("pv-bench-footer-" + std::to_string(::getpid()));
  const fs::path dbconfig = schema::DemoSetup::writeDbConfig(folder, data);
  platform::setExecutableFolderForTests(folder.string());
  const std::string bravon = schema::DemoSetup::storeDatabasePath(data, 0).string();

  {
    // Index figures as of now, whatever made the databases.
    for (int i = 0; i < stores::kStoreCount; ++i) {
      db::Database d;
      d.setDatabaseName(schema::DemoSetup::storeDatabasePath(data, i).string());
      d.params() = {"user_name=SYSDBA"};
      d.connect();
      schema::recomputeIndexStatistics(d);
    }
    db::Database d;
    d.setDatabaseName(bravon);
    d.params() = {"user_name=SYSDBA"};
    d.connect();
    db::Transaction t(d);
    db::Query q(t);
    q.setSql("select count(*) as n, sum(iif(codigo_referencia = :c, 1, 0)) as p from pedidos_produtos");
    q.param("c").setInt(kProduct);
    q.open();
    std::printf("Order lines at BRAVON: %lld, of the product: %lld\n", q.field("n").asInt(), q.field("p").asInt());
  }
  std::printf("\nPlan of the sales statement:\n%s\n", planOf(bravon, workspace::kSqlSalesFooter).c_str());
  std::printf("\nPlan of the arrival statement:\n%s\n\n", planOf(bravon, workspace::kSqlArrivalFooter).c_str());
  db::Database::closeAllKept();

  ui::HeadlessFrontEnd fe;
  fe.scripted().setLenient(true);
  ui::setFrontEnd(&fe);
  std::vector<std::pair<const char*, Figures>> columns;
  try {
    benchsupport::pointDbConfigAt(dbconfig, benchsupport::embedded());
    columns.emplace_back("embedded", measure(benchsupport::embedded(), data));
    db::Database::closeAllKept();
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty()) {
      std::printf("No server column: %s\n", why.c_str());
    } else {
      const Place& server = benchsupport::server();
      benchsupport::pointDbConfigAt(dbconfig, server);
      columns.emplace_back("server", measure(server, data));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_footer: %s\n", e.what());
  }
  benchsupport::stopServer();
  ui::setFrontEnd(nullptr);

  for (const auto& [place, m] : columns) {
    std::printf("\n%s (medians of %d and %d rounds; units in 366 days: %s at BRAVON, %s in the chain)\n", place,
                kStoreRounds, kChainRounds, m.storeUnits.c_str(), m.chainUnits.c_str());
    printRow("one store's footer (BRAVON)", m.store, m.storeBare, m.storeFloor);
    printRow("TOTAL GERAL (13 stores at once)", m.chain, m.chainBare, m.chainFloor);
    std::printf("  TOTAL GERAL: the floor is the slowest single store; the 13 stores one after another take "
                "%.2f ms, %.2f times the window's\n",
                m.chainOneByOne * 1e3, m.chainOneByOne / m.chain);
    std::printf("  TOTAL GERAL: peak resident memory of this process %.0f MB\n", m.peakMemoryMb);
    std::printf("  TOTAL GERAL CPU (this process and the server): window %.1f ms (%.1f cores busy), bare %.1f ms "
                "(%.1f cores), the 13 stores alone added up %.1f ms; %u cores, load average %.1f\n",
                m.chainCpu * 1e3, m.chainCpu / m.chain, m.chainBareCpu * 1e3, m.chainBareCpu / m.chainBare,
                m.chainFloorCpu * 1e3, std::thread::hardware_concurrency(), m.load);
  }
  db::Database::closeAllKept();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return columns.empty() ? 1 : 0;
}
