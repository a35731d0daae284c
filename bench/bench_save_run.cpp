// One save run of an ordinary product with a table product in each of the
// five promotion tables (the demo walk-through product 1 234 567 at
// TABRELIO, 30-day price 180,00), through the main window, against
//   - bare: the same statements run through the database layer as the
//     window issues them: six product updates, six calculation records, the
//     70 000 promotion row (the product's automatic-calculation switch is
//     "SIM"), each in a transaction of its own committed at once, and the
//     purge of table 90000 (its look for a row to delete in the
//     attachment's reading transaction, the delete and its commit when it
//     finds one), on the window's two query and transaction pairs;
//   - floor: the commits the run must make (those of the bare side), each
//     a bare update of one product row and its commit on the same database,
//     plus the statements' own work (every statement of the bare side kept
//     prepared, all in one transaction that is rolled back, no commit).
// Once with the files embedded and once through a private Firebird server
// on loopback, in the same run (Places.h).
//
// The window's run adds to the statements what it takes from the window:
// reading the fields, the derived prices, the table costs and commissions,
// the status line, and the reads of its undo record (the rows it may write,
// before and after). The sides run in turns (the first one moving on every
// round); the figures are medians. The window's product is loaded and priced
// again before each of its runs, outside the timing.
//
//   cmake --build build --target bench_save_run && build/bin/bench_save_run [--rounds R]
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BareStatements.h"
#include "CommitTime.h"
#include "InTurns.h"
#include "Places.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "persist/RecordStatements.h"
#include "platform/Date.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "support/StoreFixture.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStore = "TABRELIO";
constexpr int kProduct = 1234567;
constexpr int kCodes[] = {1234567, 5234567, 6234567, 7234567, 8234567, 9234567};
constexpr int kTable70000 = 7234567;

testsupport::StoreFixture* fixture = nullptr;

// The statements of the save run are its writers' own (persist/RecordStatements.h).
using persist::kAnyRowToPurge;
using persist::kUpdateProduct;
using persist::kWriteCalculation;
using persist::kWriteTable;
using persist::kRemove90000;

// The statements of one save run on a connection of their own: as the
// window issues them, or only their work (kept prepared, one transaction,
// rolled back).
class BareSave : public benchsupport::BareStatements {
 public:
  using BareStatements::BareStatements;
  void run();
  // The commits of the last run.
  long commits() const { return commits_; }

 private:
  Pair products_{db_}, table_{db_};
};

void BareSave::run() {
  commits_ = 0;
  if (mode_ == Mode::WorkOnly) work_.start();
  const std::array<double, 6> prices{171.9, 180, 184.5, 189, 189, 198.45};
  for (int code : kCodes) {
    db::Query& p = next(products_, kUpdateProduct);
    for (int i = 0; i < 6; ++i) p.param("Bravon" + std::to_string(i + 1)).setDouble(prices[i]);
    for (int i = 0; i < 4; ++i) p.param("BravonAnt" + std::to_string(i + 1)).setDouble(prices[i]);
    p.param("Cat").setInt(100);
    for (const char* n : {"Custo_Filial", "Custo_Saida", "Despesa", "Preco_Fabrica", "Desconto", "Comissao",
                          "Dolar_Entrada", "Dolar_Entrada_Calculado"})
      p.param(n).setDouble(12.5);
    for (int i = 0; i < 4; ++i) p.param("Quant" + std::to_string(i + 1)).setInt(1);
    p.param("Site").setString("N");
    p.param("Codigo").setInt(code);
    p.execute();
    commit(products_);

    db::Query& c = next(products_, kWriteCalculation);
    const platform::DateTime now = platform::DateTime::now();
    c.param("Loja").setString("PELUNDA");
    c.param("Data").setDate(now.date);
    c.param("Hora").setDateTime(now);
    c.param("Usuario").setString("DEMO");
    c.param("Dt_Entrada").setDate(now.date);
    c.param("CAT").setInt(100);
    c.param("Lancado").setString("SIM");
    c.param("Codigo").setInt(code);
    for (const char* n :
         {"Nota_Fiscal", "IPI", "Frete", "Pedido", "Vlr_Frete", "ICM_Entrada", "ICM_Saida", "Despesa",
          "Custo_Saida", "Lucro", "Vlr_AVista", "Vlr_30dd", "Vlr_3060dd", "Vlr_306090dd", "Vlr_BALCAO1",
          "Vlr_BALCAO2", "Vlr_IPI", "Vlr_ICME", "Substituicao", "Pis", "Cofins", "Valor_Fabrica", "Vlr_Filial",
          "Vlr_ICMS", "Vlr_PIS", "Vlr_Cofins", "Pis_Saida", "Vlr_Financeiro", "Cofins_Saida", "IPI_Saida",
          "Vlr_IPI_Saida", "dola_negociado", "dola_calculado", "dola_pago", "dola_recalculado"})
      c.param(n).setDouble(12.5);
    for (const char* n : {"dola_dt_negociado", "dola_dt_calculado", "dola_dt_pago", "dola_dt_recalculado"})
      c.param(n).setDateTime(platform::DateTime{platform::Date{1900, 1, 1}});
    c.execute();
    commit(products_);

    if (code == kTable70000) {
      db::Query& t = next(table_, kWriteTable);
      t.param("promocao").setString("70000");
      t.param("loja").setString("PELUNDA");
      for (int i = 0; i < 4; ++i) {
        t.param("valor" + std::to_string(i + 1)).setDouble(prices[i]);
        t.param("quant" + std::to_string(i + 1)).setInt(1);
      }
      t.param("codigo").setInt(code);
      t.param("classe").setString("MOTO PECAS");
      t.param("nome").setString("KIT RELACAO 428H 43/14 CG 160");
      t.param("filo").setString("M");
      t.param("codref").setInt(kProduct);
      t.execute();
      commit(table_);
    }
  }
  db::Query& look = next(table_, kAnyRowToPurge, true);
  look.open();
  const bool found = !look.eof();
  look.close();
  if (found) {
    next(table_, kRemove90000).execute();
    commit(table_);
  }
  if (mode_ == Mode::WorkOnly) work_.rollback();
}

struct Figures {
  double window = 0, bare = 0, work = 0, commits = 0;
  int commitCount = 0;
  double floor() const { return work + commits; }
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

Figures measure(const benchsupport::Place& place, int rounds) {
  const std::string database = place.databaseName(fixture->storePath(kStore));
  ui::HeadlessFrontEnd frontEnd;
  frontEnd.scripted().setLenient(true);
  ui::setFrontEnd(&frontEnd);
  workspace::resetState();
  plugin::ArgumentsCallProc a;
  a.legend = "Prelvanto";
  a.dbName = place.databaseName(fixture->mainStorePath());
  a.usuario = "DEMO";
  a.passwordText = place.demoPassword();
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  if (!w) throw std::runtime_error("the window did not open");
  ui::runEvent([w] { w->eLojas->selectText(kStore); });
  if (w->AIBVOQ.databaseName() != database) throw std::runtime_error("the store was not picked");
  auto loadAndPrice = [w] {
    w->eCodigo->setFocus();
    w->eCodigo->selectAll();
    w->typeText(std::to_string(kProduct));
    w->pressKey(ui::Key::Enter, {}, ui::kEnterChar);
    w->VlCalculado2->setFocus();
    w->VlCalculado2->selectAll();
    w->typeText("180,00");
    w->pressKey(ui::Key::Enter, {}, ui::kEnterChar);
  };
  BareSave bare(database, place.adminParams(), BareSave::Mode::AsTheWindow);
  BareSave work(database, place.adminParams(), BareSave::Mode::WorkOnly);
  // The first run purges the demo's 90 000 rows; from the second on the
  // purge finds none. Every statement is prepared by then.
  bare.run();
  bare.run();
  work.run();
  const std::vector<long long> codes(std::begin(kCodes), std::end(kCodes));
  const int commitCount = bare.commits();

  std::vector<double> windows, bares, works, commits;
  // Each side times itself: the window's load before its save is left out.
  const std::vector<std::function<void()>> sides = {
      [&] {
        loadAndPrice();
        const auto t0 = Clock::now();
        w->GravarCalculo();
        windows.push_back(seconds(Clock::now() - t0));
        if (w->focused() != w->eCodigo) throw std::runtime_error("the save run did not end in eCodigo");
      },
      [&] {
        const auto t0 = Clock::now();
        bare.run();
        bares.push_back(seconds(Clock::now() - t0));
      },
      [&] {
        const auto t0 = Clock::now();
        work.run();
        works.push_back(seconds(Clock::now() - t0));
      },
      [&] {
        commits.push_back(commitCount *
                          benchsupport::commitSeconds(database, place.adminParams(), codes, commitCount));
      },
  };
  for (int round = 0; round < rounds; ++round)
    for (std::size_t k = 0; k < sides.size(); ++k) sides[(round + k) % sides.size()]();
  if (bare.commits() != commitCount) throw std::runtime_error("the bare run's commits changed");
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
  return {benchsupport::median(windows), benchsupport::median(bares), benchsupport::median(works),
          benchsupport::median(commits), commitCount};
}

int intArgument(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = intArgument(argc, argv, "--rounds", 30);
  testsupport::StoreFixture stores;
  fixture = &stores;
  db::Database::closeAllKept();

  std::vector<std::pair<const char*, Figures>> columns;
  try {
    benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::embedded());
    columns.emplace_back("embedded", measure(benchsupport::embedded(), rounds));
    db::Database::closeAllKept();
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty()) {
      std::printf("No server column: %s\n", why.c_str());
    } else {
      benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::server());
      columns.emplace_back("server", measure(benchsupport::server(), rounds));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_save_run: %s\n", e.what());
  }
  benchsupport::stopServer();
  benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::embedded());

  std::printf("\nOne save run of %d at %s (six product rows, six calculation records, the 70 000 row; the purge "
              "finds nothing after the first), medians of %d rounds:\n",
              kProduct, kStore, rounds);
  for (const auto& [place, f] : columns)
    std::printf("  %-8s window %7.2f ms  bare %7.2f ms  floor %7.2f ms (%d commits x %.3f ms + %.2f ms of "
                "statements' work)  window/bare %5.2f  window/floor %5.2f\n",
                place, f.window * 1e3, f.bare * 1e3, f.floor() * 1e3, f.commitCount,
                f.commits * 1e3 / f.commitCount, f.work * 1e3, f.window / f.bare, f.window / f.floor());
  return columns.empty() ? 1 : 0;
}
