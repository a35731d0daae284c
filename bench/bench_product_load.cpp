// One product load through the main window, without the sales footer and
// the promotion row, against the same four statements run bare through the
// database layer: the last calculation, the main store's prices (with the
// switch of the connection to the main store's database and back), the
// product query with its eight joins, and the previous calculation.
//
// The store databases of the fixture are first grown to a large catalogue:
// 100 000 more ordinary products in KELDANOR's and BRAVON's databases (codes
// 4 600 000 to 4 699 999), a table product in each of the five promotion
// families for the first 20 000 of them, a calculation record and a
// log_calculo line for every second one. The product loaded is one of them,
// at KELDANOR, so the main store's prices come from BRAVON's database.
//
// One iteration is one load of each, in turns (the order swapped at every
// iteration); the ratio printed at the end is that of the two medians. The
// plan of the product query, as the engine chooses it on the large
// catalogue, is printed too (isql-fb, SET PLANONLY).
//
//   cmake --build build --target bench_product_load && build/bin/bench_product_load
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "InTurns.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "platform/Paths.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "support/StoreFixture.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProductStatements.h"
#include "workspace/TFormPrincipal.h"

namespace {

constexpr const char* kStore = "KELDANOR";
constexpr int kPrimeiro = 4600000;
constexpr int kProdutos = 100000;
constexpr int kComTabelas = 20000;
constexpr int kProduto = 4612345;  // has table products, a calculation and a log line (odd)

testsupport::StoreFixture* fixture = nullptr;

// The statements of the load are the window's own (workspace/ProductStatements.h).
using workspace::kCalculoAnterior;
using workspace::kDadosDoProduto;
using workspace::kPrecosBravon;
using workspace::kUltimoCalculo;

// The numbers 0 to 99 999 as a derived table with the column i (a PSQL
// loop would need ":variable", which the layer takes for a parameter).
std::string numeros() {
  std::string d = "(select 0 as x from rdb$database";
  for (int k = 1; k < 10; ++k) d += " union all select " + std::to_string(k) + " from rdb$database";
  d += ")";
  return "(select a.x + 10 * b.x + 100 * c.x + 1000 * e.x + 10000 * f.x as i from " + d + " a cross join " + d +
         " b cross join " + d + " c cross join " + d + " e cross join " + d + " f)";
}

// Grows a store database by the large catalogue; the calculation records
// leave their log_calculo lines through the database's own trigger.
void crescer(const std::string& path) {
  const std::string n = numeros(), p = std::to_string(kPrimeiro);
  fixture->execute(path,
                   "insert into Produtos (Codigo, Codigo_Referencia, Nome, Fabricante, Tipo, Embalagem, Filo, "
                   "Classe, Classe_Id, Cst_Icms, Cst_Pis, Estoque_Atual, Bravon1, Bravon2, Bravon3, Bravon4, "
                   "Bravon5, Bravon6, Custo_Saida, Calc_Auto) "
                   "select " + p + " + i, " + p + " + i, 'PECA ' || (" + p + " + i), 'FERRONI', 'MOTOR', 'PC', "
                   "'M', 'MOTO PECAS', 110, '60', '04', mod(i, 97), 10, 11, 12, 13, 14, 15, 7.5, 'SIM' "
                   "from " + n + " where i < " + std::to_string(kProdutos));
  for (int familia = 5000000; familia <= 9000000; familia += 1000000)
    fixture->execute(path,
                     "insert into Produtos (Codigo, Codigo_Referencia, Nome) select " + std::to_string(familia) +
                     " + mod(" + p + " + i, 1000000), " + p + " + i, 'PECA ' || (" + p + " + i) from " + n +
                     " where i < " + std::to_string(kComTabelas));
  fixture->execute(path,
                   "insert into Calculo (Codigo, Usuario, Data, Nota_Fiscal, Pedido, IPI, ICM_Entrada, ICM_Saida, "
                   "Lucro, Vlr_Filial, CAT) select " + p + " + i, 'COMPRADOR', current_date, 6, 6, 0, 12, 18, 25, "
                   "7, 100 from " + n + " where mod(i, 2) = 1 and i < " + std::to_string(kProdutos));
  fixture->execute(path, "set statistics index PK_PRODUTOS");
  fixture->execute(path, "set statistics index IX_PRODUTOS_REFERENCIA");
}

// The same four statements on a connection of their own, switched like the
// window's.
class BareLoad {
 public:
  BareLoad() { database_.params() = testsupport::StoreFixture::params(); }
  void run();

 private:
  void on(const std::string& path) {
    database_.disconnect();
    database_.setDatabaseName(path);
    database_.connect();
  }
  void select(const char* sql, const char* param) {
    db::restart(query_, tra_);
    query_.setSql(sql);
    query_.param(param).setInt(kProduto);
    query_.open();
    for (int i = 0; i < query_.fieldCount(); ++i) sink_ += query_.field(i).asString().size();
    query_.close();
  }
  db::Database database_;
  db::Transaction tra_{database_};
  db::Query query_{tra_};
  std::size_t sink_ = 0;
};

void BareLoad::run() {
  const std::string loja = fixture->storePath(kStore);
  on(loja);
  select(kUltimoCalculo, "codigo");
  on(fixture->mainStorePath());
  select(kPrecosBravon, "Codigo");
  on(loja);
  select(kDadosDoProduto.c_str(), "Codigo");
  select(kCalculoAnterior, "Codigo");
}

void printPlan() {
  const std::string script = "/tmp/prelvanto-bench-plan.sql";
  {
    std::ofstream out(script);
    std::string sql = kDadosDoProduto;
    sql.replace(sql.find(":Codigo"), 7, std::to_string(kProduto));
    out << "set planonly;\n" << sql << ";\n";
  }
  // isql-fb shares the open file only under the project's engine
  // configuration (SuperClassic), which it is given explicitly.
  const char* own = std::getenv("FIREBIRD");
  const std::string firebird = own ? own : platform::executableFolder() + "firebird";
  const std::string command = "FIREBIRD='" + firebird + "' isql-fb -q -user SYSDBA -i " + script + " " +
                              fixture->storePath(kStore);
  std::printf("\nPlan of the product query on the large catalogue:\n");
  std::fflush(stdout);
  if (std::system(command.c_str()) != 0) std::printf("(isql-fb could not show the plan)\n");
  std::remove(script.c_str());
}

double windowMedian = 0, bareMedian = 0;

void BM_ProductLoad(benchmark::State& state) {
  ui::HeadlessFrontEnd frontEnd;
  ui::setFrontEnd(&frontEnd);
  workspace::resetState();
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.banco = fixture->mainStorePath();
  a.usuario = "SYSDBA";
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  if (!w) {
    state.SkipWithError("the window did not open");
    return;
  }
  w->eLojas->selectText(kStore);
  w->eCodigo->setText(std::to_string(kProduto));
  // The load's own steps, as eDataEnter runs them.
  auto load = [w] {
    w->MostrarUltimoCalculo();
    w->CarregarPrecosBravon();
    if (!w->CarregarProduto()) throw std::runtime_error("product not found");
    w->CarregarCalculoAnterior();
  };
  BareLoad bare;
  benchsupport::InTurns turns;
  for (auto _ : state) state.SetIterationTime(turns.run(load, [&bare] { bare.run(); }));
  if (w->AIBVOQ.databaseName() != fixture->storePath(kStore)) state.SkipWithError("the connection did not come back");
  if (w->lblCodigo->caption() != std::to_string(kProduto) + " ") state.SkipWithError("the product did not load");
  windowMedian = turns.windowMedian();
  bareMedian = turns.bareMedian();
  state.counters["window_median_ms"] = windowMedian * 1e3;
  state.counters["bare_median_ms"] = bareMedian * 1e3;
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
}

BENCHMARK(BM_ProductLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  testsupport::StoreFixture stores;
  fixture = &stores;
  std::printf("Growing the catalogue of %s and BRAVON by %d products...\n", kStore, kProdutos);
  crescer(stores.storePath(kStore));
  crescer(stores.mainStorePath());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printPlan();
  if (bareMedian <= 0) {
    std::printf("The benchmark did not run.\n");
    return 0;
  }
  std::printf(
      "\nOne product load without the footer (medians): %.3f ms through the window, %.3f ms for the "
      "same four statements bare.\nThe window's load takes %.2f times as long.\n",
      windowMedian * 1e3, bareMedian * 1e3, windowMedian / bareMedian);
  return 0;
}
