// What the thirteen readers of "TOTAL GERAL" cost together against each
// store read alone, with the engine's page cache of each reader's
// attachment at several sizes: on the scaled demo catalogue (scale 100), the
// walk-through product's footer statements (sales, arrival, stock) of every
// store, read
//   - at once: one thread and one connection per store, as the window's
//     readers (workspace::ReadSalesFooter and the others);
//   - alone: each store by itself, one after another; the slowest is the
//     floor of the total.
// The two sides in turns, medians; per side the CPU seconds of this
// process and of the private server. The attachments are kept between
// rounds (as the window keeps them), so a page cache that holds what one
// display reads lets the next display find it in memory.
//
//   build/bin/bench_chain_readers [--data DIR] [--rounds R] [--buffers 0,2048,16384]
//
// The page cache applies to embedded attachments; through the server the
// server's own cache (its configuration) serves every attachment, so the
// server column is measured once.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Places.h"
#include "Rotation.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Date.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoSetup.h"
#include "stores/StoreRegistry.h"
#include "workspace/FooterRead.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double cpuSeconds() {
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  double s = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
             static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) * 1e-6;
  // The private server is a child of this process while it runs.
  if (const long pid = benchsupport::serverProcessId()) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(f, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string x;
    for (int i = 0; i < 11; ++i) fields >> x;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    s += static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return s;
}

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

long sink = 0;

// One store's three statements on a connection of its own.
void readStore(const std::string& database, const std::vector<std::string>& params, int pageBuffers) {
  db::Database connection;
  connection.setDatabaseName(database);
  connection.params() = params;
  connection.setPageBuffers(pageBuffers);
  connection.connect();
  db::Transaction t(connection);
  db::Query q(t);
  const platform::Date today = platform::Date::today();
  sink += static_cast<long>(workspace::ReadSalesFooter(q, t, schema::demo::kWalkThrough, today).size());
  sink += workspace::ReadArrivalFooter(q, t, schema::demo::kWalkThrough).has_value();
  sink += workspace::ReadStockFooter(q, t, schema::demo::kWalkThrough).value_or(0);
  q.close();
  t.commit();
}

struct Figures {
  std::vector<double> atOnce, atOnceCpu, slowest, aloneCpu;
};

double median(std::vector<double> v) { return benchsupport::median(std::move(v)); }

void measure(const benchsupport::Place& place, const fs::path& data, int pageBuffers, int rounds) {
  std::vector<std::string> databases;
  for (int i = 0; i < stores::kStoreCount; ++i)
    databases.push_back(place.databaseName(schema::DemoSetup::storeDatabasePath(data, i).string()));
  const std::vector<std::string> params = place.adminParams();
  Figures f;
  auto atOnce = [&] {
    const double cpu = cpuSeconds();
    const auto t0 = Clock::now();
    std::vector<std::thread> readers;
    for (const std::string& d : databases) readers.emplace_back([&, d] { readStore(d, params, pageBuffers); });
    for (std::thread& r : readers) r.join();
    f.atOnce.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    f.atOnceCpu.push_back(cpuSeconds() - cpu);
  };
  auto alone = [&] {
    const double cpu = cpuSeconds();
    double slowest = 0;
    for (const std::string& d : databases) {
      const auto t0 = Clock::now();
      readStore(d, params, pageBuffers);
      slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    f.slowest.push_back(slowest);
    f.aloneCpu.push_back(cpuSeconds() - cpu);
  };
  // The attachments made and the files in the system's cache first.
  atOnce();
  alone();
  f = Figures{};
  benchsupport::Rotation rotation(2);
  for (int r = 0; r < rounds; ++r) rotation.run({atOnce, alone});
  std::ifstream load("/proc/loadavg");
  double load1 = 0;
  load >> load1;
  std::printf("%-8s page cache %5d pages: at once %6.1f ms, slowest alone %6.1f ms, %.2f times; CPU at once %6.1f ms "
              "(%.1f cores busy), alone added up %6.1f ms (%.2f times); peak %ld MiB; load %.1f\n",
              place.label(), pageBuffers, median(f.atOnce) * 1e3, median(f.slowest) * 1e3,
              median(f.atOnce) / median(f.slowest), median(f.atOnceCpu) * 1e3, median(f.atOnceCpu) / median(f.atOnce),
              median(f.aloneCpu) * 1e3, median(f.atOnceCpu) / median(f.aloneCpu), peakKiB() / 1024, load1);
  std::fflush(stdout);
  db::Database::closeAllKept();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path data;
  int rounds = 7;
  std::vector<int> buffers = {0, 2048, 16384};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--data") data = argv[i + 1];
    if (a == "--rounds") rounds = std::atoi(argv[i + 1]);
    if (a == "--buffers") {
      buffers.clear();
      std::stringstream list(argv[i + 1]);
      for (std::string n; std::getline(list, n, ',');) buffers.push_back(std::atoi(n.c_str()));
    }
  }
  if (data.empty()) {
    if (const char* env = std::getenv("PRELVANTO_BENCH_DATA"); env && *env)
      data = env;
    else
      data = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bench-data" / "scale-100";
  }
  if (!fs::exists(schema::DemoSetup::storeDatabasePath(data, 0))) {
    std::fprintf(stderr, "no scaled demo in %s (prelvanto demo-setup --data DIR --scale 100)\n", data.c_str());
    return 2;
  }
  std::printf("TOTAL GERAL's readers on %s, %u cores; medians of %d rounds, the two sides in turns\n", data.c_str(),
              std::thread::hardware_concurrency(), rounds);
  try {
    for (int b : buffers) measure(benchsupport::embedded(), data, b, rounds);
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty())
      std::printf("No server column: %s\n", why.c_str());
    else
      measure(benchsupport::server(), data, 0, rounds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_chain_readers: %s\n", e.what());
    benchsupport::stopServer();
    return 1;
  }
  benchsupport::stopServer();
  return sink == -1;
}
