// One save run of an ordinary product with a table product in each of the
// five promotion tables (the demo walk-through product 1 234 567 at
// TABRELIO, 30-day price 180,00), through the main window, against the same
// statements run bare through the database layer: six product updates, six
// calculation records, the 70 000 promotion row (the product's
// automatic-calculation switch is "SIM") and the purge of table 90000, each
// in a transaction of its own, on the same two query and transaction pairs.
//
// One iteration is one run of each, in turns (the order swapped at every
// iteration), so that the load of the machine and the state of the database
// files weigh on both alike; the ratio printed at the end is that of the
// two medians. The benchmark's own time is the window's run.
//
//   cmake --build build --target bench_save_run && build/bin/bench_save_run
//
// The window's run adds to the statements what it takes from the window:
// reading the fields, the derived prices, the table costs and commissions,
// the status line, ending the read transaction the load left open, and
// the reads of its undo record (the rows it may write, before and after). The
// product is loaded again before every run, outside the timing.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "InTurns.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "persist/RecordStatements.h"
#include "platform/Date.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "support/StoreFixture.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace {

constexpr const char* kStore = "TABRELIO";
constexpr int kProduto = 1234567;
constexpr int kCodigos[] = {1234567, 5234567, 6234567, 7234567, 8234567, 9234567};

testsupport::StoreFixture* fixture = nullptr;

// The statements of the save run are its writers' own (persist/RecordStatements.h).
using persist::kAtualizarProduto;
using persist::kGravarCalculo;
using persist::kGravarTabela;
using persist::kRetirar90000;

// The statements of one save run, bare, on a connection of their own.
class BareRun {
 public:
  BareRun() {
    database_.params() = testsupport::StoreFixture::params();
    database_.setDatabaseName(fixture->storePath(kStore));
    database_.connect();
  }
  void run();

 private:
  db::Database database_;
  db::Transaction traProdutos_{database_}, traTabela_{database_};
  db::Query qryProdutos_{traProdutos_}, qryTabela_{traTabela_};
};

void BareRun::run() {
  const std::array<double, 6> precos{171.9, 180, 184.5, 189, 189, 198.45};
  for (int codigo : kCodigos) {
    db::restart(qryProdutos_, traProdutos_);
    auto& p = qryProdutos_;
    p.setSql(kAtualizarProduto);
    for (int i = 0; i < 6; ++i) p.param("Bravon" + std::to_string(i + 1)).setDouble(precos[i]);
    for (int i = 0; i < 4; ++i) p.param("BravonAnt" + std::to_string(i + 1)).setDouble(precos[i]);
    p.param("Cat").setInt(100);
    for (const char* n : {"Custo_Filial", "Custo_Saida", "Despesa", "Preco_Fabrica", "Desconto", "Comissao",
                          "Dolar_Entrada", "Dolar_Entrada_Calculado"})
      p.param(n).setDouble(12.5);
    for (int i = 0; i < 4; ++i) p.param("Quant" + std::to_string(i + 1)).setInt(1);
    p.param("Site").setString("N");
    p.param("Codigo").setInt(codigo);
    p.execute();
    traProdutos_.commit();

    db::restart(qryProdutos_, traProdutos_);
    auto& c = qryProdutos_;
    c.setSql(kGravarCalculo);
    const platform::DateTime agora = platform::DateTime::now();
    c.param("Loja").setString("PELUNDA");
    c.param("Data").setDate(agora.date);
    c.param("Hora").setDateTime(agora);
    c.param("Usuario").setString("DEMO");
    c.param("Dt_Entrada").setDate(agora.date);
    c.param("CAT").setInt(100);
    c.param("Lancado").setString("SIM");
    c.param("Codigo").setInt(codigo);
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
    traProdutos_.commit();

    if (codigo == 7234567) {
      db::restart(qryTabela_, traTabela_);
      auto& t = qryTabela_;
      t.setSql(kGravarTabela);
      t.param("promocao").setString("70000");
      t.param("loja").setString("PELUNDA");
      for (int i = 0; i < 4; ++i) {
        t.param("valor" + std::to_string(i + 1)).setDouble(precos[i]);
        t.param("quant" + std::to_string(i + 1)).setInt(1);
      }
      t.param("codigo").setInt(codigo);
      t.param("classe").setString("MOTO PECAS");
      t.param("nome").setString("KIT RELACAO 428H 43/14 CG 160");
      t.param("filo").setString("M");
      t.param("codref").setInt(kProduto);
      t.execute();
      traTabela_.commit();
    }
  }
  db::restart(qryTabela_, traTabela_);
  qryTabela_.setSql(kRetirar90000);
  qryTabela_.execute();
  traTabela_.commit();
}

// Medians of the last run, in seconds.
double windowMedian = 0, bareMedian = 0;

void BM_SaveRun(benchmark::State& state) {
  ui::HeadlessFrontEnd frontEnd;
  ui::setFrontEnd(&frontEnd);
  workspace::resetState();
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.banco = fixture->mainStorePath();
  a.usuario = "DEMO";
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  if (!w) {
    state.SkipWithError("the window did not open");
    return;
  }
  w->eLojas->selectText(kStore);
  auto loadAndPrice = [w] {
    w->eCodigo->setFocus();
    w->eCodigo->selectAll();
    w->typeText(std::to_string(kProduto));
    w->pressKey(ui::Key::Enter, {}, ui::kEnterChar);
    w->VlCalculado2->setFocus();
    w->VlCalculado2->selectAll();
    w->typeText("180,00");
    w->pressKey(ui::Key::Enter, {}, ui::kEnterChar);
  };
  BareRun bare;
  benchsupport::InTurns turns;
  for (auto _ : state) {
    loadAndPrice();
    state.SetIterationTime(turns.run([w] { w->GravarCalculo(); }, [&bare] { bare.run(); }));
  }
  if (w->focused() != w->eCodigo) state.SkipWithError("the save run did not end in eCodigo");
  windowMedian = turns.windowMedian();
  bareMedian = turns.bareMedian();
  state.counters["window_median_ms"] = windowMedian * 1e3;
  state.counters["bare_median_ms"] = bareMedian * 1e3;
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
}

BENCHMARK(BM_SaveRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  testsupport::StoreFixture stores;
  fixture = &stores;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (bareMedian <= 0) {
    std::printf("The benchmark did not run.\n");
    return 0;
  }
  std::printf(
      "\nOne save run (medians): %.2f ms through the window, %.2f ms for the same statements bare.\n"
      "The window's run takes %.2f times as long.\n",
      windowMedian * 1e3, bareMedian * 1e3, windowMedian / bareMedian);
  return 0;
}
