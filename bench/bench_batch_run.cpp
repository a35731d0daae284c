// A calculation-mode batch run of 1 000 rows through the main window
// against the statements such a run issues, run bare through the database
// layer with the same transactions: per row the product query, the previous
// calculation, the promotion row and its table checks, then for the product
// and each of its table products the product update and the calculation
// record, the 70 000 promotion row where the product's automatic switch is
// "SIM", and the purge of the 90 000 rows; before and after each row the
// reads of the undo file's rows (the reference of the code, the codes of
// the reference, the purged rows, the Produtos, Tabela, Calculo and
// n_promocao rows of each of those codes).
//
// The store database (BRAVON) is first grown with the scaled demo catalogue
// (scale 2: 2 000 more ordinary products); the list is its first 1 000
// ordinary products at their own price 2. The bare statements and the
// window's run take turns, twice; the ratio is that of the two means. The
// peak memory of the process is printed too.
//
//   cmake --build build --target bench_batch_run && build/bin/bench_batch_run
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
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/TFrmLote.h"
#include "batch/UndoStatements.h"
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

constexpr int kLinhas = 1000;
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

// The bare statements of the run, on a connection of their own with the
// window's three query and transaction pairs.
class Bare {
 public:
  explicit Bare(const std::string& banco) {
    d_.params() = testsupport::StoreFixture::params();
    d_.setDatabaseName(banco);
    d_.connect();
  }
  void run(const std::vector<Produto>& produtos) {
    for (const Produto& p : produtos) {
      guardar(p);
      linha(p);
      guardar(p);
    }
  }

 private:
  void ler(db::Query& q) {
    q.open();
    for (; !q.eof(); q.next())
      for (int i = 0; i < q.fieldCount(); ++i) sink_ += q.field(i).isNull();
    q.close();
  }
  void select(db::Transaction& t, db::Query& q, const char* sql, long long codigo) {
    db::restart(q, t);
    q.setSql(sql);
    q.param("Codigo").setInt(codigo);
    ler(q);
  }
  // The undo file's reads around each row (UndoRecorder): the code's
  // reference, the codes of its products, the purged rows, and the row of
  // each kept table for each of those codes.
  void guardar(const Produto& p) {
    db::Transaction t(d_);
    db::Query q(t);
    t.start();
    q.setSql(batch::kReferenceOfCode);
    q.param("codigo").setInt(p.codigo);
    ler(q);
    q.setSql(batch::kCodesOfReference);
    q.param("referencia").setInt(p.codigo);
    ler(q);
    q.setSql(batch::kPurgedTableRows);
    ler(q);
    for (const batch::UndoTable& tabela : batch::kUndoTables) {
      q.setSql(batch::rowByKey(tabela));
      for (long long c : p.grupo) {
        q.param("chave").setInt(c);
        ler(q);
      }
    }
    t.commit();
  }
  void linha(const Produto& p) {
    select(traGeral_, qryGeral_, kDadosDoProduto.c_str(), p.codigo);
    select(traGeral_, qryGeral_, kCalculoAnterior, p.codigo);
    select(traGeral_, qryGeral_, promotions::kProdutosDaReferencia, p.codigo);
    for (long long c : p.grupo)
      if (c >= 5000000) select(tra2_, qry2_, kEmPromocao, c);
    const double x = p.preco2;
    const double precos[6] = {x * 0.955, x, x * 1.025, x * 1.05, x * 1.05, x * 1.1025};
    for (long long c : p.grupo) {
      db::restart(qryGeral_, traGeral_);
      auto& q = qryGeral_;
      q.setSql(kAtualizarProduto);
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
      traGeral_.commit();

      db::restart(qryGeral_, traGeral_);
      q.setSql(kGravarCalculo);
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
      traGeral_.commit();
    }
    if (p.automatico)
      for (long long c : p.grupo)
        if (c >= 7000000 && c <= 7999999) {
          db::restart(qryGeral_, traGeral_);
          auto& q = qryGeral_;
          q.setSql(kGravarTabela);
          for (const std::string& n : q.paramNames()) q.param(n).setInt(1);
          for (const char* n : {"promocao", "loja", "classe", "nome"}) q.param(n).setString("70000");
          q.param("filo").setString("M");
          q.param("codigo").setInt(c);
          q.param("codref").setInt(p.codigo);
          q.execute();
          traGeral_.commit();
        }
    db::restart(qryGeral2_, traGeral2_);
    qryGeral2_.setSql(kRetirar90000);
    qryGeral2_.execute();
    traGeral2_.commit();
  }

  db::Database d_;
  db::Transaction traGeral_{d_}, traGeral2_{d_}, tra2_{d_};
  db::Query qryGeral_{traGeral_}, qryGeral2_{traGeral2_}, qry2_{tra2_};
  std::size_t sink_ = 0;
};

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
  std::ostringstream out, err;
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
  const bool soPicos = argc >= 2 && std::string_view(argv[1]) == "--peaks-only";
  if (soPicos) {
    relatarPicos();
    return 0;
  }
  testsupport::StoreFixture fixture;
  const std::string banco = fixture.mainStorePath();
  {
    db::Database d;
    d.setDatabaseName(banco);
    d.params() = testsupport::StoreFixture::params();
    d.connect();
    schema::seedScaledCatalogue(d, 0, 2, platform::Date::today());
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

  // Bare and window in turns, twice: the commits write to disk, so the
  // state of the machine's disk weighs on both alike.
  std::vector<double> bares, janelas, cpuBare, cpuJanela;
  int salvas = 0, revisadas = 0;
  for (int volta = 0; volta < 2; ++volta) {
    const auto b0 = Relogio::now();
    const double c0 = cpu();
    Bare(banco).run(produtos);
    bares.push_back(segundos(Relogio::now() - b0));
    cpuBare.push_back(cpu() - c0);

    salvas = revisadas = 0;
    workspace::resetState();
    ui::HeadlessFrontEnd fe;
    ui::setFrontEnd(&fe);
    fe.scripted().setLenient(true);
    plugin::ArgumentosCallProc a;
    a.legenda = "Prelvanto";
    a.idBiblioteca = 1;
    a.banco = banco;
    a.usuario = "DEMO";
    workspace::TFormPrincipal* w = plugin::CallProc(a);
    Relogio::time_point inicio;
    double cpuInicio = 0;
    int vez = 0;
    fe.setModalPump([&](ui::Form& f) {
      auto& l = dynamic_cast<batch::TFrmLote&>(f);
      if (++vez == 2) {
        janelas.push_back(segundos(Relogio::now() - inicio));
        cpuJanela.push_back(cpu() - cpuInicio);
        revisadas = l.csDados.recordCount();
        for (int i = 0; i < revisadas; ++i) salvas += l.DBGrid1->source()->cellText(i, "Calculado") == "SIM";
        l.close();
        return;
      }
      fe.scripted().queue(ui::Reply::ofText((listas / "lista.xml").string()));
      ui::runEvent([&] { l.Button4->click(); });
      ui::runEvent([&] { l.Button8->click(); });
      ui::runEvent([&] { l.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
      fe.scripted().queue(ui::MsgButton::Yes);
      inicio = Relogio::now();
      cpuInicio = cpu();
      ui::runEvent([&] { l.btCalcular->click(); });
    });
    ui::runEvent([&] { w->Button5->click(); });
    plugin::destroyAllWindows();
    ui::setFrontEnd(nullptr);
  }
  const double bare = (bares[0] + bares[1]) / 2, janela = (janelas[0] + janelas[1]) / 2;

  std::printf("batch run, calculation mode, %d rows (%d reviewed, %d saved)\n", kLinhas, revisadas, salvas);
  std::printf("  through the window: %.3f s (%.2f ms a row)\n", janela, janela * 1000 / kLinhas);
  std::printf("  through the window, each run: %.3f s, %.3f s\n", janelas[0], janelas[1]);
  std::printf("  bare statements:    %.3f s (runs of %.3f s and %.3f s)\n", bare, bares[0], bares[1]);
  std::printf("  ratio window / bare: %.2f (goal: 1.3 or less)\n", janela / bare);
  const double cb = (cpuBare[0] + cpuBare[1]) / 2, cj = (cpuJanela[0] + cpuJanela[1]) / 2;
  std::printf("  CPU time: window %.3f s, bare %.3f s, ratio %.2f (the wall times wait mostly on the\n"
              "  disk's flushes of the commits, which the CPU time leaves out)\n", cj, cb, cj / cb);
  std::printf("  peak memory of the process: %ld KiB (%ld KiB before the runs)\n", picoKb(), antes);
  ::unsetenv("PRELVANTO_LISTAS");
  relatarPicos();
  return 0;
}
