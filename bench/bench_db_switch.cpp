// Switching the one connection between two databases and back, as the
// window does for the rights, the main-store prices and the footer: with the
// attachments kept open against a fresh attach at every switch. The files
// embedded first, then the same files through a private Firebird server on
// loopback. Prints the ratios, measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Places.h"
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

void switchTo(db::Database& db, const std::string& name, bool fresh) {
  db.disconnect();
  if (fresh) db::Database::closeAllKept();
  db.setDatabaseName(name);
  db.connect();
}

// One iteration is one switch (there, or back).
void run(benchmark::State& state, const benchsupport::Place& place, bool fresh) {
  db::Database db;
  db.params() = place.adminParams();
  const std::string names[2] = {place.databaseName(databases->paths[0]), place.databaseName(databases->paths[1])};
  int next = 0;
  switchTo(db, names[next], fresh);
  for (auto _ : state) {
    next = 1 - next;
    switchTo(db, names[next], fresh);
  }
  db.disconnect();
  db::Database::closeAllKept();
}

void BM_SwitchKept(benchmark::State& state) { run(state, benchsupport::embedded(), false); }
void BM_SwitchFresh(benchmark::State& state) { run(state, benchsupport::embedded(), true); }
// The server starts at the first of these, after the embedded ones ran.
void BM_SwitchKeptServer(benchmark::State& state) {
  if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  run(state, benchsupport::server(), false);
}
void BM_SwitchFreshServer(benchmark::State& state) {
  if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  run(state, benchsupport::server(), true);
}

BENCHMARK(BM_SwitchKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchKeptServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchFreshServer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Databases dbs;
  databases = &dbs;
  benchsupport::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  benchsupport::stopServer();
  for (const char* place : {"", "Server"}) {
    const auto kept = reporter.seconds.find(std::string("BM_SwitchKept") + place);
    const auto fresh = reporter.seconds.find(std::string("BM_SwitchFresh") + place);
    if (kept == reporter.seconds.end() || fresh == reporter.seconds.end() || kept->second <= 0) continue;
    std::printf(
        "\n%s: one switch %.1f us with kept attachments, %.1f us attaching anew; "
        "kept attachments switch %.0f times faster.\n",
        *place ? "server" : "embedded", kept->second * 1e6, fresh->second * 1e6, fresh->second / kept->second);
  }
  return 0;
}
