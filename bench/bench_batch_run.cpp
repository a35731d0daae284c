// A calculation-mode batch run through the main window against the
// statements such a run issues, run bare through the database layer with the
// same transactions, and against the floor of that work: per row the product
// query, the previous calculation, the promotion row and its table checks,
// then for the product and each of its table products the product update
// and the calculation record, the 70 000 promotion row where the product's
// automatic switch is "SIM", and the purge of the 90 000 rows; before and
// after each row the reads of the undo file's rows (the reference of the
// code, the codes of the reference, the purged rows, the Produtos, Tabela,
// Calculo and n_promocao rows of each of those codes).
//
// The floor: the commits the run must make (each write its own committed
// transaction), each timed as a bare update and commit of one product row
// on the same database, plus the statements' own work (every statement of
// the bare side kept prepared, all in one transaction, without a commit).
// Also counted for the window's run: the transactions it starts and the
// pages it writes per row (MON$DATABASE, MON$IO_STATS; with forced writes
// on, every page write is a synchronous write).
//
// Once with the files embedded and once through a private Firebird server
// on loopback, in the same run. The store database (BRAVON) is first grown
// with the scaled demo catalogue (scale rows / 1 000 + 1); the list is its
// first ordinary products at their own price 2. Window and bare take turns
// (the first one swapped every round); the floor is measured after each
// round; figures are medians. The peak memory of the process is printed too.
//
//   cmake --build build --target bench_batch_run && build/bin/bench_batch_run [--rows N] [--rounds R]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "InTurns.h"
#include "Places.h"
#include "batch/BatchRun.h"
#include "batch/TFrmLote.h"
#include "persist/UndoStatements.h"
#include "cli/Commands.h"
#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "persist/RecordStatements.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "promotions/PromotionStatements.h"
#include "schema/DemoCatalogueScale.h"
#include "support/StoreFixture.h"
#include "support/XlsxWriter.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProductStatements.h"
#include "workspace/TFormPrincipal.h"

namespace {

using Relogio = std::chrono::steady_clock;

// The statements are the window's own: the product load's
// (workspace/ProductStatements.h), the promotion row's
// (promotions/PromotionStatements.h), the writers' (persist/RecordStatements.h)
// and the undo file's (batch/UndoStatements.h).
using persist::kAtualizarProduto;
using persist::kGravarCalculo;
using persist::kGravarTabela;
using persist::kRetirar90000;
using promotions::kEmPromocao;
using workspace::kCalculoAnterior;
using workspace::kDadosDoProduto;

struct Produto {
  long long codigo;
  std::vector<long long> grupo;  // the product and its table products
  bool automatico;               // Calc_Auto "SIM" (the 70 000 row is written)
  double preco2;
};

// The bare statements of the run, on a connection of their own. As the
// window issues them: the window's query and transaction pairs, each read
// after its pair is restarted for reading, each write in a transaction
// restarted before it and committed at once.
// Only the work: every statement kept prepared (one query per text), all in
// one transaction that is rolled back at the end, no commit.
class Bare {
 public:
  enum class Modo { ComoAJanela, SoOTrabalho };
  Bare(const std::string& banco, const std::vector<std::string>& params, Modo modo) : modo_(modo) {
    d_.params() = params;
    d_.setDatabaseName(banco);
    d_.connect();
  }
  // Seconds of the run (the final rollback of SoOTrabalho left out).
  double run(const std::vector<Produto>& produtos) {
    const auto t0 = Relogio::now();
    if (modo_ == Modo::SoOTrabalho) unica_.start();
    for (const Produto& p : produtos) {
      guardar(p);
      linha(p);
      guardar(p);
    }
    const double s = std::chrono::duration<double>(Relogio::now() - t0).count();
    if (modo_ == Modo::SoOTrabalho) unica_.rollback();
    return s;
  }
  // The commits of the writes, as the window's run makes them.
  long commits() const { return commits_; }

 private:
  struct Par {
    explicit Par(db::Database& d) : t(d), q(t) {}
    db::Transaction t;
    db::Query q;
  };
  // The query for the next statement of a pair (a read, or a write).
  db::Query& preparar(Par& par, const std::string& sql, bool leitura = false) {
    if (modo_ == Modo::ComoAJanela) {
      if (leitura)
        db::restartForReading(par.q, par.t);
      else
        db::restart(par.q, par.t);
      par.q.setSql(sql);
      return par.q;
    }
    std::unique_ptr<db::Query>& q = mantidas_[sql];
    if (!q) {
      q = std::make_unique<db::Query>(unica_);
      q->setSql(sql);
    }
    return *q;
  }
  void confirmar(Par& par) {
    ++commits_;
    if (modo_ == Modo::ComoAJanela) par.t.commit();
  }
  void ler(db::Query& q) {
    q.open();
    for (; !q.eof(); q.next())
      for (int i = 0; i < q.fieldCount(); ++i) sink_ += q.field(i).isNull();
    q.close();
  }
  void select(Par& par, const std::string& sql, long long codigo) {
    db::Query& q = preparar(par, sql, true);
    q.param("Codigo").setInt(codigo);
    ler(q);
  }
  // The undo file's reads around each row (UndoRecorder): the code's
  // reference, the codes of its products, the purged rows, and the row of
  // each kept table for each of those codes; in the attachment's reading
  // transaction.
  void guardar(const Produto& p) {
    if (modo_ == Modo::ComoAJanela) {
      undo_.q.close();
      undo_.t.startReading();
    }
    auto lerCom = [&](const std::string& sql, const char* nome, long long valor) {
      db::Query& q = modo_ == Modo::ComoAJanela ? (undo_.q.setSql(sql), undo_.q) : preparar(undo_, sql);
      if (nome) q.param(nome).setInt(valor);
      ler(q);
    };
    lerCom(persist::kReferenceOfCode, "codigo", p.codigo);
    lerCom(persist::kCodesOfReference, "referencia", p.codigo);
    lerCom(persist::kPurgedTableRows, nullptr, 0);
    for (const persist::UndoTable& tabela : persist::kUndoTables)
      for (long long c : p.grupo) lerCom(persist::rowByKey(tabela), "chave", c);
    if (modo_ == Modo::ComoAJanela) undo_.t.commit();
  }
  void linha(const Produto& p) {
    select(geral_, kDadosDoProduto, p.codigo);
    select(geral_, kCalculoAnterior, p.codigo);
    select(geral_, promotions::kProdutosDaReferencia, p.codigo);
    for (long long c : p.grupo)
      if (c >= 5000000) select(geral2_, kEmPromocao, c);
    const double x = p.preco2;
    const double precos[6] = {x * 0.955, x, x * 1.025, x * 1.05, x * 1.05, x * 1.1025};
    for (long long c : p.grupo) {
      {
        db::Query& q = preparar(geral_, kAtualizarProduto);
        for (int i = 0; i < 6; ++i) q.param("Bravon" + std::to_string(i + 1)).setDouble(precos[i]);
        for (int i = 0; i < 4; ++i) q.param("BravonAnt" + std::to_string(i + 1)).setDouble(precos[i]);
        q.param("Cat").setInt(100);
        for (const char* n : {"Custo_Filial", "Custo_Saida", "Despesa", "Preco_Fabrica", "Desconto", "Comissao",
                              "Dolar_Entrada", "Dolar_Entrada_Calculado"})
          q.param(n).setDouble(12.5);
        for (int i = 0; i < 4; ++i) q.param("Quant" + std::to_string(i + 1)).setInt(0);
        q.param("Site").setString("N");
        q.param("Codigo").setInt(c);
        q.execute();
        confirmar(geral_);
      }
      {
        db::Query& q = preparar(geral_, kGravarCalculo);
        for (const std::string& n : q.paramNames()) q.param(n).setDouble(1.5);
        q.param("Loja").setString("PELUNDA");
        q.param("Data").setDate(platform::Date::today());
        q.param("Hora").setDateTime(platform::DateTime::now());
        q.param("Usuario").setString("DEMO");
        q.param("Lancado").setString("SIM");
        q.param("Dt_Entrada").setDate(platform::Date::today());
        q.param("CAT").setInt(100);
        for (const char* n : {"dola_dt_negociado", "dola_dt_calculado", "dola_dt_pago", "dola_dt_recalculado"})
          q.param(n).setDateTime(platform::DateTime::now());
        q.param("Codigo").setInt(c);
        q.execute();
        confirmar(geral_);
      }
    }
    if (p.automatico)
      for (long long c : p.grupo)
        if (c >= 7000000 && c <= 7999999) {
          db::Query& q = preparar(geral_, kGravarTabela);
          for (const std::string& n : q.paramNames()) q.param(n).setInt(1);
          for (const char* n : {"promocao", "loja", "classe", "nome"}) q.param(n).setString("70000");
          q.param("filo").setString("M");
          q.param("codigo").setInt(c);
          q.param("codref").setInt(p.codigo);
          q.execute();
          confirmar(geral_);
        }
    db::Query& q = preparar(geral2w_, kRetirar90000);
    q.execute();
    confirmar(geral2w_);
  }

  Modo modo_;
  db::Database d_;
  Par geral_{d_}, geral2w_{d_}, geral2_{d_}, undo_{d_};
  db::Transaction unica_{d_};
  std::map<std::string, std::unique_ptr<db::Query>> mantidas_;
  long commits_ = 0;
  std::size_t sink_ = 0;
};

// Seconds of one bare update of a product row and its commit, the mean of
// `vezes` on the same database.
double tempoDeCommit(const std::string& banco, const std::vector<std::string>& params,
                     const std::vector<long long>& codigos, int vezes) {
  db::Database d;
  d.params() = params;
  d.setDatabaseName(banco);
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql("update Produtos set Bravon1 = Bravon1 where Codigo = :Codigo");
  const auto t0 = Relogio::now();
  for (int i = 0; i < vezes; ++i) {
    t.start();
    q.param("Codigo").setInt(codigos[static_cast<std::size_t>(i) % codigos.size()]);
    q.execute();
    t.commit();
  }
  return std::chrono::duration<double>(Relogio::now() - t0).count() / vezes;
}

// The engine's counters of a database: the next transaction number and the
// pages written since it was opened.
struct Contadores {
  long long transacao = 0, paginas = 0;
  bool escritaForcada = false;
};
Contadores contar(const std::string& banco, const std::vector<std::string>& params) {
  db::Database d;
  d.params() = params;
  d.setDatabaseName(banco);
  d.connect();
  db::Transaction t(d);
  db::Query q(t);
  q.setSql(
      "select d.MON$NEXT_TRANSACTION as t, d.MON$FORCED_WRITES as f, i.MON$PAGE_WRITES as w "
      "from MON$DATABASE d join MON$IO_STATS i on i.MON$STAT_ID = d.MON$STAT_ID");
  q.open();
  Contadores c{q.field("t").asInt(), q.field("w").asInt(), q.field("f").asInt() != 0};
  q.close();
  t.commit();
  return c;
}

double segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU time of the process (the embedded engine's threads included).
double cpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long picoKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}


struct Medidas {
  double janela = 0, bare = 0, piso = 0, trabalho = 0, commit = 0, cpuJanela = 0, cpuBare = 0;
  long commits = 0;
  double transacoesJanela = 0, paginasJanela = 0, transacoesBare = 0, paginasBare = 0;
  bool escritaForcada = false;
  int salvas = 0, revisadas = 0;
};

Medidas medir(const benchsupport::Place& lugar, const std::string& arquivo, const std::vector<Produto>& produtos,
              const std::filesystem::path& listas, int voltas) {
  const std::string banco = lugar.databaseName(arquivo);
  const std::vector<std::string> params = lugar.adminParams();
  std::vector<long long> codigos;
  for (const Produto& p : produtos) codigos.push_back(p.codigo);
  const double linhas = static_cast<double>(produtos.size());
  Medidas m;
  std::vector<double> janelas, bares, cpuBare, cpuJanela, trabalhos, commitsT, pisos, tj, pj, tb, pb;
  for (int volta = 0; volta < voltas; ++volta) {
    auto janela = [&] {
      m.salvas = m.revisadas = 0;
      workspace::resetState();
      ui::HeadlessFrontEnd fe;
      ui::setFrontEnd(&fe);
      fe.scripted().setLenient(true);
      plugin::ArgumentosCallProc a;
      a.legenda = "Prelvanto";
      a.idBiblioteca = 1;
      a.banco = banco;
      a.usuario = "DEMO";
      a.senha = lugar.demoPassword();
      workspace::TFormPrincipal* w = plugin::CallProc(a);
      if (!w) throw std::runtime_error("the window did not open");
      double cpuInicio = 0;
      Relogio::time_point inicio;
      Contadores antes;
      int vez = 0;
      fe.setModalPump([&](ui::Form& f) {
        auto& l = dynamic_cast<batch::TFrmLote&>(f);
        if (++vez == 2) {
          // Timed from the click on "Executar" to the review window.
          janelas.push_back(segundos(Relogio::now() - inicio));
          cpuJanela.push_back(cpu() - cpuInicio);
          const Contadores depois = contar(banco, params);
          // The counting's own transaction left out.
          tj.push_back(static_cast<double>(depois.transacao - antes.transacao - 1) / linhas);
          pj.push_back(static_cast<double>(depois.paginas - antes.paginas) / linhas);
          m.escritaForcada = depois.escritaForcada;
          m.revisadas = l.csDados.recordCount();
          for (int i = 0; i < m.revisadas; ++i) m.salvas += l.DBGrid1->source()->cellText(i, "Calculado") == "SIM";
          l.close();
          return;
        }
        fe.scripted().queue(ui::Reply::ofText((listas / "lista.xml").string()));
        ui::runEvent([&] { l.Button4->click(); });
        ui::runEvent([&] { l.Button8->click(); });
        ui::runEvent([&] { l.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
        fe.scripted().queue(ui::MsgButton::Yes);
        antes = contar(banco, params);
        inicio = Relogio::now();
        cpuInicio = cpu();
        ui::runEvent([&] { l.btCalcular->click(); });
      });
      ui::runEvent([&] { w->Button5->click(); });
      plugin::destroyAllWindows();
      ui::setFrontEnd(nullptr);
    };
    auto bare = [&] {
      const Contadores antes = contar(banco, params);
      const double c0 = cpu();
      Bare b(banco, params, Bare::Modo::ComoAJanela);
      bares.push_back(b.run(produtos));
      cpuBare.push_back(cpu() - c0);
      m.commits = b.commits();
      const Contadores depois = contar(banco, params);
      tb.push_back(static_cast<double>(depois.transacao - antes.transacao - 1) / linhas);
      pb.push_back(static_cast<double>(depois.paginas - antes.paginas) / linhas);
    };
    // Window and bare in turns, the first one swapped every round.
    if (volta % 2 == 0) {
      janela();
      bare();
    } else {
      bare();
      janela();
    }
    trabalhos.push_back(Bare(banco, params, Bare::Modo::SoOTrabalho).run(produtos));
    commitsT.push_back(tempoDeCommit(banco, params, codigos, 300));
    pisos.push_back(static_cast<double>(m.commits) * commitsT.back() + trabalhos.back());
  }
  m.janela = benchsupport::median(janelas);
  m.bare = benchsupport::median(bares);
  m.trabalho = benchsupport::median(trabalhos);
  m.commit = benchsupport::median(commitsT);
  m.piso = benchsupport::median(pisos);
  m.cpuJanela = benchsupport::median(cpuJanela);
  m.cpuBare = benchsupport::median(cpuBare);
  m.transacoesJanela = benchsupport::median(tj);
  m.paginasJanela = benchsupport::median(pj);
  m.transacoesBare = benchsupport::median(tb);
  m.paginasBare = benchsupport::median(pb);
  return m;
}

int argumento(int argc, char** argv, const char* nome, int padrao) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == nome) return std::atoi(argv[i + 1]);
  return padrao;
}

// The peak memory of whole batch runs of a long sheet, each in a process of
// its own (so that each peak is its own): `prelvanto batch --sheet ...
// --nao-calcular` (price-setting mode, every line a new price 2), and the
// same with --dry-run, for 10 000 and 50 000 lines. The store database is
// grown once, by the parent, with enough ordinary products.
constexpr int kLinhasDePico[] = {10000, 50000};

// In the child: one run on the parent's fixture folder; prints nothing.
int picoFilho(const std::string& pasta, const std::string& planilha, bool ensaio) {
  // The engine configuration beside this program (shared server mode), as
  // the parent uses it: the executables' folder is the fixture's here.
  const std::string firebird = std::filesystem::canonical("/proc/self/exe").parent_path() / "firebird";
  ::setenv("FIREBIRD", firebird.c_str(), 1);
  ::setenv("PRELVANTO_EXE_DIR", pasta.c_str(), 1);
  ::setenv("PRELVANTO_LISTAS", (pasta + "ListaCalculo").c_str(), 1);
  // The rows' lines go to a file, as a shell sends the command's standard
  // output: held in memory here they would be counted in the peak.
  std::ofstream out(pasta + (ensaio ? "saida-ensaio.jsonl" : "saida.jsonl"), std::ios::binary);
  std::ostringstream err;
  std::vector<std::string> args = {"batch", "--store", "BRAVON", "--sheet", planilha, "--nao-calcular"};
  if (ensaio) args.push_back("--dry-run");
  const int rc = cli::runCommandLine(args, out, err);
  if (rc != 0) std::fprintf(stderr, "%s", err.str().substr(0, 2000).c_str());
  return rc;
}

// Peak resident memory (KiB) of a child run, or -1.
long picoDeUmaExecucao(const std::string& pasta, const std::string& planilha, bool ensaio) {
  std::vector<std::string> a = {"/proc/self/exe", "--pico", pasta, planilha};
  if (ensaio) a.push_back("--ensaio");
  std::vector<char*> argv;
  for (std::string& x : a) argv.push_back(x.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage u{};
  if (wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return u.ru_maxrss;
}

void relatarPicos() {
  testsupport::StoreFixture fixture;
  const std::string banco = fixture.mainStorePath();
  const int maior = kLinhasDePico[std::size(kLinhasDePico) - 1];
  // Ordinary products 4 000 000 on, each its own reference, at price 10.
  fixture.execute(banco,
                  "insert into Produtos (Codigo, Codigo_Referencia, Nome, Tipo, Cor, Bravon1, Bravon2, Bravon3, "
                  "Bravon4, Bravon5, Bravon6) "
                  "with d (x) as (select 0 from rdb$database union all select 1 from rdb$database union all "
                  "select 2 from rdb$database union all select 3 from rdb$database union all select 4 from "
                  "rdb$database union all select 5 from rdb$database union all select 6 from rdb$database union all "
                  "select 7 from rdb$database union all select 8 from rdb$database union all select 9 from "
                  "rdb$database), n (i) as (select a.x + 10 * b.x + 100 * c.x + 1000 * e.x + 10000 * f.x from d a, "
                  "d b, d c, d e, d f) "
                  "select 4000000 + i, 4000000 + i, 'PRODUTO ' || i, 'T', 'C', 10, 10, 10, 10, 10, 10 from n where i < " +
                      std::to_string(maior));
  std::vector<long long> codigos;
  for (int i = 0; i < maior; ++i) codigos.push_back(4000000 + i);
  db::Database::closeAllKept();
  {
    std::ofstream ini(fixture.folder() / "config_columns.ini", std::ios::binary);
    ini << "[LINHA]\r\nCabecalho=1\r\n[ABA]\r\nAba=1\r\n[COLUNA]\r\nCodigo=A\r\nEmpresa=B\r\n"
           "[NORMAL]\r\nPreco2=C\r\nRegraPrecoCalculo=1\r\n";
  }
  std::printf("peak memory of whole runs (prelvanto batch --sheet, price-setting mode), each in its own process:\n");
  for (int linhas : kLinhasDePico) {
    if (static_cast<int>(codigos.size()) < linhas) {
      std::printf("  %d lines: only %zu products\n", linhas, codigos.size());
      continue;
    }
    sheettest::XlsxBook livro;
    std::string dados = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c></row>";
    for (int i = 0; i < linhas; ++i) {
      const std::string r = std::to_string(i + 2);
      dados += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + std::to_string(codigos[static_cast<std::size_t>(i)]) +
               "</v></c><c r=\"B" + r + "\" t=\"inlineStr\"><is><t>BRAVON</t></is></c><c r=\"C" + r + "\"><v>" +
               std::to_string(10 + i % 500) + ".5</v></c></row>";
    }
    livro.sheets.push_back({"Lista", dados});
    const std::string planilha = (fixture.folder() / ("lista" + std::to_string(linhas) + ".xlsx")).string();
    sheettest::writeXlsx(planilha, livro);
    const auto t0 = Relogio::now();
    const long run = picoDeUmaExecucao(fixture.folderWithSlash(), planilha, false);
    const double segundosRun = segundos(Relogio::now() - t0);
    const long ensaio = picoDeUmaExecucao(fixture.folderWithSlash(), planilha, true);
    std::printf("  %d lines: run %ld KiB (%.1f MiB, %.0f s), dry run %ld KiB (%.1f MiB); goal: under 200 MiB\n", linhas,
                run, run / 1024.0, segundosRun, ensaio, ensaio / 1024.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == "--pico")
    return picoFilho(argv[2], argv[3], argc >= 5 && std::string_view(argv[4]) == "--ensaio");
  if (argc >= 2 && std::string_view(argv[1]) == "--peaks-only") {
    relatarPicos();
    return 0;
  }
  const int kLinhas = argumento(argc, argv, "--rows", 1000);
  const int voltas = argumento(argc, argv, "--rounds", kLinhas > 2000 ? 2 : 3);
  testsupport::StoreFixture fixture;
  const std::string banco = fixture.mainStorePath();
  {
    db::Database d;
    d.setDatabaseName(banco);
    d.params() = testsupport::StoreFixture::params();
    d.connect();
    schema::seedScaledCatalogue(d, 0, kLinhas / 1000 + 1, platform::Date::today());
    d.disconnect();
  }
  std::vector<Produto> produtos;
  for (const auto& r : fixture.query(banco, "select first " + std::to_string(kLinhas) +
                                                " Codigo, Bravon2, coalesce(Calc_Auto, 'SIM') as Auto from Produtos "
                                                "where Codigo < 5000000 order by Codigo"))
    produtos.push_back({r.asInt("Codigo"), {}, r.asString("Auto") == "SIM", r.asDouble("Bravon2")});
  for (Produto& p : produtos)
    for (const auto& r : fixture.query(banco, "select Codigo from Produtos where Codigo_Referencia = " +
                                                  std::to_string(p.codigo) + " order by Codigo"))
      p.grupo.push_back(r.asInt("Codigo"));
  if (static_cast<int>(produtos.size()) != kLinhas) {
    std::fprintf(stderr, "only %zu products\n", produtos.size());
    return 1;
  }

  const std::filesystem::path listas = fixture.folder() / "ListaCalculo";
  ::setenv("PRELVANTO_LISTAS", listas.c_str(), 1);
  std::filesystem::create_directories(listas);
  dataset::Table lista(dataset::batchListFields());
  for (const Produto& p : produtos) {
    lista.append();
    lista.field("Codigo").setInteger(static_cast<std::int32_t>(p.codigo));
    lista.field("Preco2").setFloat(p.preco2);
    lista.field("Empresa").setString("BRAVON");
    lista.field("ABC").setString("-");
    lista.post();
  }
  dataset::writeListFile(listas / "lista.xml", lista);
  const long antes = picoKb();
  db::Database::closeAllKept();

  std::vector<std::pair<const char*, Medidas>> colunas;
  try {
    benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::embedded());
    colunas.emplace_back("embedded", medir(benchsupport::embedded(), banco, produtos, listas, voltas));
    db::Database::closeAllKept();
    if (const std::string porque = benchsupport::serverUnavailableReason(); !porque.empty()) {
      std::printf("No server column: %s\n", porque.c_str());
    } else {
      benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::server());
      colunas.emplace_back("server", medir(benchsupport::server(), banco, produtos, listas, voltas));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_batch_run: %s\n", e.what());
  }
  benchsupport::stopServer();
  benchsupport::pointDbConfigAt(fixture.dbconfigPath(), benchsupport::embedded());

  std::printf("batch run, calculation mode, %d rows, medians of %d rounds\n", kLinhas, voltas);
  for (const auto& [lugar, m] : colunas) {
    std::printf("%s (%d reviewed, %d saved; forced writes %s)\n", lugar, m.revisadas, m.salvas,
                m.escritaForcada ? "on: every page write is synchronous" : "off");
    std::printf("  through the window: %.3f s, %.0f rows a second (%.2f ms a row)\n", m.janela,
                kLinhas / m.janela, m.janela * 1000 / kLinhas);
    std::printf("  bare statements:    %.3f s; window/bare %.2f\n", m.bare, m.janela / m.bare);
    std::printf("  floor:              %.3f s = %ld commits x %.3f ms + %.3f s of statements' work; "
                "window/floor %.2f\n",
                m.piso, m.commits, m.commit * 1e3, m.trabalho, m.janela / m.piso);
    std::printf("  per row: window %.1f transactions, %.1f page writes; bare %.1f transactions, %.1f page writes; "
                "the floor's commits %.1f\n",
                m.transacoesJanela, m.paginasJanela, m.transacoesBare, m.paginasBare,
                static_cast<double>(m.commits) / kLinhas);
    std::printf("  CPU time: window %.3f s, bare %.3f s, ratio %.2f\n", m.cpuJanela, m.cpuBare,
                m.cpuJanela / m.cpuBare);
  }
  std::printf("peak memory of the process: %ld KiB (%ld KiB before the runs)\n", picoKb(), antes);
  ::unsetenv("PRELVANTO_LISTAS");
  relatarPicos();
  return colunas.empty() ? 1 : 0;
}
