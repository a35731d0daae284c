// The sales footer of one product through the main window (ExibirRodape:
// the connection switched to the checked store's database and back, the
// footer emptied, the sales and arrival statements, every cell and the
// chart filled, the percentages) against the same two statements run bare
// through the database layer (prepared, executed, every row and column
// read), on the scaled demo catalogue of `prelvanto demo-setup --scale N`:
// at 100, 100 000 products and a million order lines per store.
//
// The product is the walk-through product 1 234 567 at BRAVON, which the
// scaled catalogue sells in one order line of a hundred: about ten thousand
// lines over the year. One iteration is one display of each, in turns (the
// order swapped every iteration); the ratio printed is that of the two
// medians. The plans the engine chooses for the two statements are printed
// first (the client API's IStatement::getPlan).
//
// The data folder: $PRELVANTO_BENCH_DATA, else bench-data/scale-100 beside
// the executables' folder; when its databases are missing they are made
// there (scale $PRELVANTO_BENCH_SCALE, default 100; about a quarter of an
// hour at 100).
//
//   build/bin/prelvanto demo-setup --data build/bench-data/scale-100 --scale 100
//   build/bin/bench_footer
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Date.h"
#include "platform/Paths.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoCatalogueScale.h"
#include "schema/DemoSetup.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/Footer.h"
#include "workspace/TFormPrincipal.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kProduto = schema::demo::kWalkThrough;

workspace::TFormPrincipal* janela = nullptr;
std::string bravon;
std::vector<double> tempoJanela, tempoDireto;

// The two statements on a connection of their own, each prepared, run and
// read to the end, as one display of the footer runs them once.
class Direto {
 public:
  explicit Direto(const std::vector<std::string>& params) {
    db_.setDatabaseName(bravon);
    db_.params() = params;
    db_.connect();
  }
  // Returns the rows read, so that nothing is optimized away.
  long run() {
    long rows = 0;
    db::Transaction t(db_);
    t.start();
    {
      db::Query q(t);
      q.setSql(workspace::kSqlVendasRodape);
      q.param("Codigo").setInt(kProduto);
      q.param("Desde").setDate(platform::Date::today().addDays(-366));
      for (q.open(); !q.eof(); q.next()) {
        rows += static_cast<long>(q.field("data").asDate().day + q.field("codigo").asInt() + q.field("pag").asInt());
        benchmark::DoNotOptimize(q.field("tipo").asString());
        benchmark::DoNotOptimize(q.field("quant").asDouble() + q.field("vendas").asDouble() + q.field("lucro").asDouble());
      }
    }
    {
      db::Query q(t);
      q.setSql(workspace::kSqlChegadaRodape);
      q.param("codigo").setInt(kProduto);
      for (q.open(); !q.eof(); q.next()) {
        rows += static_cast<long>(q.field("quant").asInt() + q.field("estoque_anterior").asInt());
        benchmark::DoNotOptimize(q.field("data").asDate());
        benchmark::DoNotOptimize(q.field("obs").asString() + q.field("fornecedor").asString());
      }
    }
    t.commit();
    return rows;
  }

 private:
  db::Database db_;
};

Direto* direto = nullptr;

double segundos(const std::function<void()>& f) {
  const auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void BM_FooterInTurns(benchmark::State& state) {
  bool janelaPrimeiro = true;
  for (auto _ : state) {
    auto pelaJanela = [] { tempoJanela.push_back(segundos([] { janela->ExibirRodape(); })); };
    auto semJanela = [] { tempoDireto.push_back(segundos([] { benchmark::DoNotOptimize(direto->run()); })); };
    if (janelaPrimeiro) {
      pelaJanela();
      semJanela();
    } else {
      semJanela();
      pelaJanela();
    }
    janelaPrimeiro = !janelaPrimeiro;
  }
}
BENCHMARK(BM_FooterInTurns)->Unit(benchmark::kMillisecond)->Iterations(60);

double mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The plan of a statement as the engine chooses it, through the client API.
std::string plano(const std::string& sql) {
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::ThrowStatusWrapper status(master->getStatus());
  Firebird::IProvider* provider = master->getDispatcher();
  Firebird::IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
  std::string texto;
  try {
    Firebird::IAttachment* att =
        provider->attachDatabase(&status, bravon.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    Firebird::ITransaction* tra = att->startTransaction(&status, 0, nullptr);
    Firebird::IStatement* stmt =
        att->prepare(&status, tra, 0, db::translateNamedParams(sql).sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_DETAILED_PLAN);
    const char* p = stmt->getPlan(&status, true);
    texto = p ? p : "";
    stmt->free(&status);
    tra->commit(&status);
    att->detach(&status);
  } catch (const Firebird::FbException& e) {
    char buffer[512];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
    texto = std::string("(no plan: ") + buffer + ")";
  }
  dpb->dispose();
  provider->release();
  status.dispose();
  return texto;
}

fs::path pastaDeDados() {
  if (const char* env = std::getenv("PRELVANTO_BENCH_DATA"); env && *env) return env;
  return (fs::path(platform::executableFolder()) / ".." / "bench-data" / "scale-100").lexically_normal();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const fs::path dados = pastaDeDados();
  schema::DemoOptions opcoes;
  if (const char* env = std::getenv("PRELVANTO_BENCH_SCALE"); env && *env) opcoes.scale = std::atoi(env);
  else opcoes.scale = 100;
  if (!fs::exists(schema::DemoSetup::storeDatabasePath(dados, 0))) {
    std::printf("Making the scaled demo (scale %d) in %s; this takes a while.\n", opcoes.scale, dados.c_str());
    schema::DemoSetup::createDemo(dados, {}, opcoes);
  }
  // The plug-in reads "dbconfig.ini" from the executable's folder: one of
  // its own, naming the data folder's databases.
  const fs::path pasta = fs::temp_directory_path() / ("pv-bench-footer-" + std::to_string(::getpid()));
  schema::DemoSetup::writeDbConfig(pasta, dados);
  platform::setExecutableFolderForTests(pasta.string());
  bravon = schema::DemoSetup::storeDatabasePath(dados, 0).string();

  {
    // Index figures as of now, whatever made the databases.
    db::Database d;
    d.setDatabaseName(bravon);
    d.params() = {"user_name=SYSDBA"};
    d.connect();
    schema::recomputeIndexStatistics(d);
    std::printf("Order lines at BRAVON: %lld, of the product: %lld\n",
                [&] {
                  db::Transaction t(d);
                  db::Query q(t);
                  q.setSql("select count(*) as n from pedidos_produtos");
                  q.open();
                  return q.field("n").asInt();
                }(),
                [&] {
                  db::Transaction t(d);
                  db::Query q(t);
                  q.setSql("select count(*) as n from pedidos_produtos where codigo_referencia = :c");
                  q.param("c").setInt(kProduto);
                  q.open();
                  return q.field("n").asInt();
                }());
  }

  ui::HeadlessFrontEnd fe;
  fe.scripted().setLenient(true);
  ui::setFrontEnd(&fe);
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.idBiblioteca = 1;
  a.banco = bravon;
  a.usuario = "DEMO";
  janela = plugin::CallProc(a);
  if (!janela) {
    std::fprintf(stderr, "the window did not open\n");
    return 1;
  }
  ui::runEvent([] {
    janela->eCodigo->setFocus();
    janela->eCodigo->setText(std::to_string(kProduto));
    janela->eData->setFocus();
  });
  if (!workspace::state().ProdutoCarregado) {
    std::fprintf(stderr, "the product did not load\n");
    return 1;
  }
  std::printf("Footer at BRAVON: %s units in 366 days, sales R$ %s\n", janela->Label43->caption().c_str(),
              janela->Label47->caption().c_str());
  std::printf("\nPlan of the sales statement:\n%s\n", plano(workspace::kSqlVendasRodape).c_str());
  std::printf("\nPlan of the arrival statement:\n%s\n\n", plano(workspace::kSqlChegadaRodape).c_str());

  Direto bare(janela->AIBVOQ.params());
  direto = &bare;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const double j = mediana(tempoJanela), d = mediana(tempoDireto);
  if (d > 0)
    std::printf(
        "\nMedian of %zu displays: ExibirRodape %.2f ms, the two statements bare %.2f ms; ratio %.2f "
        "(goal: at most 1.20)\n",
        tempoJanela.size(), j * 1e3, d * 1e3, j / d);
  direto = nullptr;
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  db::Database::closeAllKept();
  std::error_code ignorado;
  fs::remove_all(pasta, ignorado);
  return 0;
}
