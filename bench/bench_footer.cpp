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
//     on a connection and transactions of its own, as the window reads them;
//   - floor: the slowest single store, each store's statements kept
//     prepared in one reading transaction on a connection of its own,
//     timed alone;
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
#include "workspace/TFormPrincipal.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Place;

constexpr long long kProduto = schema::demo::kWalkThrough;
constexpr int kRodadasLoja = 40;
constexpr int kRodadasRede = 12;
constexpr const char* kEstoque = "select Estoque_Atual from Produtos where Codigo = :Codigo";

long sink = 0;

// CPU seconds used so far by this process (every thread: the embedded
// engine works on the reading threads) and by the private server, a child of
// this process, when it runs.
double segundosDeCpuDoProcesso() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double segundosDeCpuDoServidor() {
  double segundos = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  const long tiques = sysconf(_SC_CLK_TCK);
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    std::ifstream f(std::string("/proc/") + e->d_name + "/stat");
    std::string linha;
    if (!std::getline(f, linha)) continue;
    const auto fim = linha.rfind(')');
    const auto inicio = linha.find('(');
    if (fim == std::string::npos || inicio == std::string::npos || linha.substr(inicio + 1, fim - inicio - 1) != "firebird")
      continue;
    std::istringstream campos(linha.substr(fim + 2));
    std::string estado;
    long pai = 0;
    campos >> estado >> pai;
    if (pai != getpid()) continue;
    std::string ignorado;
    for (int i = 0; i < 9; ++i) campos >> ignorado;
    long utime = 0, stime = 0;
    campos >> utime >> stime;
    segundos += static_cast<double>(utime + stime) / static_cast<double>(tiques);
  }
  closedir(proc);
  return segundos;
}

double segundosDeCpu() { return segundosDeCpuDoProcesso() + segundosDeCpuDoServidor(); }

// A side of a rotation that also keeps the CPU seconds each of its runs used.
std::function<void()> comCpu(std::function<void()> lado, std::vector<double>& cpu) {
  return [lado = std::move(lado), &cpu] {
    const double antes = segundosDeCpu();
    lado();
    cpu.push_back(segundosDeCpu() - antes);
  };
}

void lerTudo(db::Query& q) {
  for (q.open(); !q.eof(); q.next())
    for (int i = 0; i < q.fieldCount(); ++i) sink += static_cast<long>(q.field(i).asString().size());
  q.close();
}

void definirParametros(db::Query& q, const platform::Date& hoje) {
  if (q.hasParam("Codigo")) q.param("Codigo").setInt(kProduto);
  if (q.hasParam("Desde")) q.param("Desde").setDate(hoje.addDays(-366));
}

// A statement as the window's one query runs it: the pair restarted for
// reading, the text set, every row read.
void comoAJanela(db::Query& q, db::Transaction& t, const char* sql, const platform::Date& hoje) {
  db::restartForReading(q, t);
  q.setSql(sql);
  definirParametros(q, hoje);
  lerTudo(q);
}

// One store's footer the way the window issues it: switch there, the two
// statements, switch back.
class MesmoCaminho {
 public:
  MesmoCaminho(const std::string& loja, const std::string& volta, const std::vector<std::string>& params)
      : loja_(loja), volta_(volta) {
    db_.params() = params;
    db_.setDatabaseName(volta_);
    db_.connect();
  }
  void run(const std::vector<const char*>& sqls) {
    const platform::Date hoje = platform::Date::today();
    trocar(loja_);
    for (const char* sql : sqls) comoAJanela(q_, t_, sql, hoje);
    trocar(volta_);
  }
  // The statements at each of `bancos` in turn, then back.
  void runAt(const std::vector<std::string>& bancos, const std::vector<const char*>& sqls) {
    const platform::Date hoje = platform::Date::today();
    for (const std::string& banco : bancos) {
      trocar(banco);
      for (const char* sql : sqls) comoAJanela(q_, t_, sql, hoje);
    }
    trocar(volta_);
  }
  void trocar(const std::string& nome) {
    db_.disconnect();
    db_.setDatabaseName(nome);
    db_.connect();
  }

 private:
  std::string loja_, volta_;
  db::Database db_;
  db::Transaction t_{db_};
  db::Query q_{t_};
};

// Statements kept prepared on a connection that stays on one database, run
// in one transaction.
class Preparadas {
 public:
  Preparadas(const std::string& banco, const std::vector<std::string>& params, const std::vector<const char*>& sqls) {
    db_.params() = params;
    db_.setDatabaseName(banco);
    db_.connect();
    for (const char* sql : sqls) {
      queries_.push_back(std::make_unique<db::Query>(t_));
      queries_.back()->setSql(sql);
    }
    run();  // prepares them
  }
  void run() {
    const platform::Date hoje = platform::Date::today();
    t_.startReading();
    for (auto& q : queries_) {
      definirParametros(*q, hoje);
      lerTudo(*q);
    }
    t_.commit();
  }

 private:
  db::Database db_;
  db::Transaction t_{db_};
  std::vector<std::unique_ptr<db::Query>> queries_;
};

// What one place measured.
struct Medidas {
  double loja = 0, lojaDireto = 0, lojaPiso = 0;
  double rede = 0, redeDireto = 0, redePiso = 0, redeEmSequencia = 0;
  // CPU seconds of one run: the window's total, the bare side, the thirteen
  // stores alone added up.
  double cpuRede = 0, cpuRedeDireto = 0, cpuRedePiso = 0;
  double carga = 0;  // the machine's load average over the last minute, at the end
  std::string totalLoja, totalRede;
};

workspace::TFormPrincipal* abrirJanela(const Place& lugar, const std::string& bravon) {
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.idBiblioteca = 1;
  a.banco = lugar.databaseName(bravon);
  a.usuario = "DEMO";
  a.senha = lugar.demoPassword();
  workspace::TFormPrincipal* janela = plugin::CallProc(a);
  if (!janela) throw std::runtime_error("the window did not open");
  ui::runEvent([janela] {
    janela->eCodigo->setFocus();
    janela->eCodigo->setText(std::to_string(kProduto));
    janela->eData->setFocus();
  });
  if (!workspace::state().ProdutoCarregado) throw std::runtime_error("the product did not load");
  return janela;
}

Medidas medir(const Place& lugar, const fs::path& dados) {
  std::vector<std::string> lojas;
  for (int i = 0; i < stores::kStoreCount; ++i)
    lojas.push_back(lugar.databaseName(schema::DemoSetup::storeDatabasePath(dados, i).string()));
  const std::string bravon = schema::DemoSetup::storeDatabasePath(dados, 0).string();
  workspace::TFormPrincipal* janela = abrirJanela(lugar, bravon);
  // The window's connection lines: the bare sides log in as the same user.
  const std::vector<std::string> params = janela->AIBVOQ.params();
  Medidas m;

  // One store.
  {
    const std::vector<const char*> sqls{workspace::kSqlVendasRodape, workspace::kSqlChegadaRodape};
    MesmoCaminho direto(lojas[0], lojas[0], params);
    Preparadas piso(lojas[0], params, sqls);
    janela->cBravon->setChecked(true);
    benchsupport::Rotation r(3);
    for (int i = 0; i < kRodadasLoja; ++i)
      r.run({[&] { ui::runEvent([&] { janela->ExibirRodape(); }); }, [&] { direto.run(sqls); },
             [&] { piso.run(); }});
    m.loja = r.median(0), m.lojaDireto = r.median(1), m.lojaPiso = r.median(2);
    m.totalLoja = janela->Label43->caption();
  }

  // The chain's total.
  {
    const std::vector<const char*> sqls{workspace::kSqlVendasRodape, workspace::kSqlChegadaRodape, kEstoque};
    auto emParalelo = [&] {
      std::vector<std::thread> leitores;
      for (const std::string& loja : lojas)
        leitores.emplace_back([&, loja] {
          db::Database d;
          d.params() = params;
          d.setDatabaseName(loja);
          d.connect();
          db::Transaction t(d);
          db::Query q(t);
          const platform::Date hoje = platform::Date::today();
          for (const char* sql : sqls) comoAJanela(q, t, sql, hoje);
          t.commit();
        });
      for (std::thread& l : leitores) l.join();
    };
    std::vector<std::unique_ptr<Preparadas>> sozinhas;
    for (const std::string& loja : lojas) sozinhas.push_back(std::make_unique<Preparadas>(loja, params, sqls));
    // Each store alone, timed one by one: the floor is the slowest.
    std::vector<std::vector<double>> porLoja(lojas.size());
    auto cadaLojaSozinha = [&] {
      for (std::size_t i = 0; i < sozinhas.size(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        sozinhas[i]->run();
        porLoja[i].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      }
    };
    // One connection switched from store to store, the statements as the
    // window runs them at each.
    MesmoCaminho sequencia(lojas[0], lojas[0], params);
    auto sequencial = [&] { sequencia.runAt(lojas, sqls); };
    janela->cTotal->setChecked(true);
    benchsupport::Rotation r(4);
    std::vector<double> cpu[3];
    const std::vector<std::function<void()>> lados{
        comCpu([&] { ui::runEvent([&] { janela->ExibirRodape(); }); }, cpu[0]), comCpu(emParalelo, cpu[1]),
        comCpu(cadaLojaSozinha, cpu[2]), sequencial};
    for (int i = 0; i < kRodadasRede; ++i) r.run(lados);
    m.rede = r.median(0), m.redeDireto = r.median(1), m.redeEmSequencia = r.median(3);
    m.cpuRede = benchsupport::median(cpu[0]), m.cpuRedeDireto = benchsupport::median(cpu[1]);
    m.cpuRedePiso = benchsupport::median(cpu[2]);
    double cargas[1] = {0};
    if (getloadavg(cargas, 1) == 1) m.carga = cargas[0];
    for (const auto& tempos : porLoja) m.redePiso = std::max(m.redePiso, benchsupport::median(tempos));
    m.totalRede = janela->Label43->caption();
  }
  plugin::destroyAllWindows();
  return m;
}

// The plan of a statement as the engine chooses it, through the client API.
std::string plano(const std::string& banco, const std::string& sql) {
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::ThrowStatusWrapper status(master->getStatus());
  Firebird::IProvider* provider = master->getDispatcher();
  Firebird::IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
  std::string texto;
  try {
    Firebird::IAttachment* att =
        provider->attachDatabase(&status, banco.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    Firebird::ITransaction* tra = att->startTransaction(&status, 0, nullptr);
    Firebird::IStatement* stmt = att->prepare(&status, tra, 0, db::translateNamedParams(sql).sql.c_str(), 3,
                                              Firebird::IStatement::PREPARE_PREFETCH_DETAILED_PLAN);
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

void imprimir(const char* rotulo, double janela, double direto, double piso) {
  std::printf("  %-34s %9.2f ms  bare %9.2f ms  floor %9.2f ms  window/bare %5.2f  window/floor %5.2f\n", rotulo,
              janela * 1e3, direto * 1e3, piso * 1e3, janela / direto, janela / piso);
}

}  // namespace

int main() {
  const fs::path dados = pastaDeDados();
  schema::DemoOptions opcoes;
  if (const char* env = std::getenv("PRELVANTO_BENCH_SCALE"); env && *env)
    opcoes.scale = std::atoi(env);
  else
    opcoes.scale = 100;
  if (!fs::exists(schema::DemoSetup::storeDatabasePath(dados, 0))) {
    std::printf("Making the scaled demo (scale %d) in %s; this takes a while.\n", opcoes.scale, dados.c_str());
    schema::DemoSetup::createDemo(dados, {}, opcoes);
  }
  // The plug-in reads "dbconfig.ini" from the executable's folder: one of
  // its own, naming the data folder's databases.
  const fs::path pasta = fs::temp_directory_path() / ("pv-bench-footer-" + std::to_string(::getpid()));
  const fs::path dbconfig = schema::DemoSetup::writeDbConfig(pasta, dados);
  platform::setExecutableFolderForTests(pasta.string());
  const std::string bravon = schema::DemoSetup::storeDatabasePath(dados, 0).string();

  {
    // Index figures as of now, whatever made the databases.
    for (int i = 0; i < stores::kStoreCount; ++i) {
      db::Database d;
      d.setDatabaseName(schema::DemoSetup::storeDatabasePath(dados, i).string());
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
    q.param("c").setInt(kProduto);
    q.open();
    std::printf("Order lines at BRAVON: %lld, of the product: %lld\n", q.field("n").asInt(), q.field("p").asInt());
  }
  std::printf("\nPlan of the sales statement:\n%s\n", plano(bravon, workspace::kSqlVendasRodape).c_str());
  std::printf("\nPlan of the arrival statement:\n%s\n\n", plano(bravon, workspace::kSqlChegadaRodape).c_str());
  db::Database::closeAllKept();

  ui::HeadlessFrontEnd fe;
  fe.scripted().setLenient(true);
  ui::setFrontEnd(&fe);
  std::vector<std::pair<const char*, Medidas>> colunas;
  try {
    benchsupport::pointDbConfigAt(dbconfig, benchsupport::embedded());
    colunas.emplace_back("embedded", medir(benchsupport::embedded(), dados));
    db::Database::closeAllKept();
    if (const std::string porque = benchsupport::serverUnavailableReason(); !porque.empty()) {
      std::printf("No server column: %s\n", porque.c_str());
    } else {
      const Place& servidor = benchsupport::server();
      benchsupport::pointDbConfigAt(dbconfig, servidor);
      colunas.emplace_back("server", medir(servidor, dados));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_footer: %s\n", e.what());
  }
  benchsupport::stopServer();
  ui::setFrontEnd(nullptr);

  for (const auto& [lugar, m] : colunas) {
    std::printf("\n%s (medians of %d and %d rounds; units in 366 days: %s at BRAVON, %s in the chain)\n", lugar,
                kRodadasLoja, kRodadasRede, m.totalLoja.c_str(), m.totalRede.c_str());
    imprimir("one store's footer (BRAVON)", m.loja, m.lojaDireto, m.lojaPiso);
    imprimir("TOTAL GERAL (13 stores at once)", m.rede, m.redeDireto, m.redePiso);
    std::printf("  TOTAL GERAL: the floor is the slowest single store; the 13 stores one after another take "
                "%.2f ms, %.2f times the window's\n",
                m.redeEmSequencia * 1e3, m.redeEmSequencia / m.rede);
    std::printf("  TOTAL GERAL CPU (this process and the server): window %.1f ms (%.1f cores busy), bare %.1f ms "
                "(%.1f cores), the 13 stores alone added up %.1f ms; %u cores, load average %.1f\n",
                m.cpuRede * 1e3, m.cpuRede / m.rede, m.cpuRedeDireto * 1e3, m.cpuRedeDireto / m.redeDireto,
                m.cpuRedePiso * 1e3, std::thread::hardware_concurrency(), m.carga);
  }
  db::Database::closeAllKept();
  std::error_code ignorado;
  fs::remove_all(pasta, ignorado);
  return colunas.empty() ? 1 : 0;
}
