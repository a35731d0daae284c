// Switching the one connection between two embedded databases and back, as
// the window does for the rights, the main-store prices and the footer:
// with the attachments kept open against a fresh attach at every switch.
// Prints the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "db/Database.h"

namespace {

const std::vector<std::string> kParams = {"user_name=SYSDBA"};

struct Databases {
  std::string folder;
  std::string paths[2];
  Databases() {
    std::string templ = (std::filesystem::temp_directory_path() / "pv-bench-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
    folder = templ;
    for (int i = 0; i < 2; ++i) {
      paths[i] = folder + "/store" + std::to_string(i) + ".fdb";
      db::Database::createDatabase(paths[i], kParams);
    }
  }
  ~Databases() {
    db::Database::closeAllKept();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

Databases* databases = nullptr;

void switchTo(db::Database& db, const std::string& path, bool fresh) {
  db.disconnect();
  if (fresh) db::Database::closeAllKept();
  db.setDatabaseName(path);
  db.connect();
}

// One iteration is one switch (there, or back).
void run(benchmark::State& state, bool fresh) {
  db::Database db;
  db.params() = kParams;
  int next = 0;
  switchTo(db, databases->paths[next], fresh);
  for (auto _ : state) {
    next = 1 - next;
    switchTo(db, databases->paths[next], fresh);
  }
  db.disconnect();
  db::Database::closeAllKept();
}

void BM_SwitchKept(benchmark::State& state) { run(state, false); }
void BM_SwitchFresh(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_SwitchKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchFresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Databases dbs;
  databases = &dbs;
  benchsupport::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto kept = reporter.seconds.find("BM_SwitchKept");
  const auto fresh = reporter.seconds.find("BM_SwitchFresh");
  if (kept == reporter.seconds.end() || fresh == reporter.seconds.end() || kept->second <= 0) {
    std::printf("Run both benchmarks to get the ratio.\n");
    return 0;
  }
  std::printf(
      "\nOne switch: %.1f us with kept attachments, %.1f us attaching anew.\n"
      "Kept attachments switch %.0f times faster.\n",
      kept->second * 1e6, fresh->second * 1e6, fresh->second / kept->second);
  return 0;
}
