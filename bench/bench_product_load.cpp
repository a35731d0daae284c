// One product load through the main window as a person makes it (the code
// typed into eCodigo, the focus moved to eData: eDataEnter with its last
// calculation, the main store's prices with the switch of the connection to
// the main store's database and back, the product query with its eight
// joins, the previous calculation, the promotion row and its table checks,
// the recalculation), without the sales footer ("Exibir rodapé" unchecked;
// bench_footer measures it), against
//   - bare: the same statements issued as the window issues them (each after
//     its pair is restarted for reading, the same two switches of the
//     connection);
//   - floor: the same statements kept prepared, run in one reading
//     transaction on each of the two databases, on connections that stay
//     where they are.
// Once with the files embedded and once through a private Firebird server
// on loopback, in the same run.
//
// The store databases of the fixture are first grown to a large catalogue:
// 100 000 more ordinary products in KELDANOR's and BRAVON's databases (codes
// 4 600 000 to 4 699 999), a table product in each of the five promotion
// families for the first 20 000 of them, a calculation record and a
// log_calculo line for every second one. The product loaded is one of them,
// at KELDANOR, so the main store's prices come from BRAVON's database.
//
// The sides run in turns (the first one moving on every round); the figures
// are medians. The plan of the product query on the large catalogue is
// printed too (isql-fb, SET PLANONLY).
//
//   cmake --build build --target bench_product_load && build/bin/bench_product_load
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Places.h"
#include "Rotation.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "platform/Paths.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "promotions/PromotionStatements.h"
#include "support/StoreFixture.h"
#include "ui/ExceptionHandler.h"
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
using promotions::kEmPromocao;
using promotions::kProdutosDaReferencia;
constexpr int kRodadas = 400;
std::vector<long long> tabelas;  // the table products of kProduto
std::size_t sink = 0;

void lerTudo(db::Query& q) {
  for (q.open(); !q.eof(); q.next())
    for (int i = 0; i < q.fieldCount(); ++i) sink += q.field(i).asString().size();
  q.close();
}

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

// The folder of this program (the fixture then stands in for it).
std::string programFolder;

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
  const std::string firebird = own ? own : programFolder + "firebird";
  const std::string command = "FIREBIRD='" + firebird + "' isql-fb -q -user SYSDBA -i " + script + " " +
                              fixture->storePath(kStore);
  std::printf("\nPlan of the product query on the large catalogue:\n");
  std::fflush(stdout);
  if (std::system(command.c_str()) != 0) std::printf("(isql-fb could not show the plan)\n");
  std::remove(script.c_str());
}

// The load's statements as the window issues them: one query and
// transaction pair for the product's statements, a second for the table
// checks, the connection switched to the main store and back.
class MesmoCaminho {
 public:
  MesmoCaminho(const std::string& loja, const std::string& principal, const std::vector<std::string>& params)
      : loja_(loja), principal_(principal) {
    db_.params() = params;
    db_.setDatabaseName(loja_);
    db_.connect();
  }
  void run() {
    select(q_, t_, kUltimoCalculo, kProduto);
    trocar(principal_);
    select(q_, t_, kPrecosBravon, kProduto);
    trocar(loja_);
    select(q_, t_, kDadosDoProduto.c_str(), kProduto);
    select(q_, t_, kCalculoAnterior, kProduto);
    select(q_, t_, kProdutosDaReferencia, kProduto);
    for (long long c : tabelas) select(q2_, t2_, kEmPromocao, c);
  }

 private:
  void trocar(const std::string& nome) {
    db_.disconnect();
    db_.setDatabaseName(nome);
    db_.connect();
  }
  static void select(db::Query& q, db::Transaction& t, const char* sql, long long codigo) {
    db::restartForReading(q, t);
    q.setSql(sql);
    q.param("Codigo").setInt(codigo);
    lerTudo(q);
  }
  std::string loja_, principal_;
  db::Database db_;
  db::Transaction t_{db_}, t2_{db_};
  db::Query q_{t_}, q2_{t2_};
};

// The same statements kept prepared, one transaction on each database.
class Preparadas {
 public:
  Preparadas(const std::string& loja, const std::string& principal, const std::vector<std::string>& params) {
    for (auto [d, nome] : {std::pair{&loja_, &loja}, {&principal_, &principal}}) {
      d->params() = params;
      d->setDatabaseName(*nome);
      d->connect();
    }
    for (const char* sql : {kUltimoCalculo, kDadosDoProduto.c_str(), kCalculoAnterior, kProdutosDaReferencia, kEmPromocao}) {
      queries_.push_back(std::make_unique<db::Query>(tLoja_));
      queries_.back()->setSql(sql);
    }
    precos_.setSql(kPrecosBravon);
    run();  // prepares them
  }
  void run() {
    tLoja_.startReading();
    tPrincipal_.startReading();
    for (std::size_t i = 0; i + 1 < queries_.size(); ++i) {
      queries_[i]->param("Codigo").setInt(kProduto);
      lerTudo(*queries_[i]);
      if (i == 0) {
        precos_.param("Codigo").setInt(kProduto);
        lerTudo(precos_);
      }
    }
    for (long long c : tabelas) {
      queries_.back()->param("Codigo").setInt(c);
      lerTudo(*queries_.back());
    }
    tPrincipal_.commit();
    tLoja_.commit();
  }

 private:
  db::Database loja_, principal_;
  db::Transaction tLoja_{loja_}, tPrincipal_{principal_};
  std::vector<std::unique_ptr<db::Query>> queries_;
  db::Query precos_{tPrincipal_};
};

struct Medidas {
  double janela = 0, direto = 0, piso = 0;
};

Medidas medir(const benchsupport::Place& lugar) {
  const std::string loja = lugar.databaseName(fixture->storePath(kStore));
  const std::string principal = lugar.databaseName(fixture->mainStorePath());
  ui::HeadlessFrontEnd frontEnd;
  frontEnd.scripted().setLenient(true);
  ui::setFrontEnd(&frontEnd);
  workspace::resetState();
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.banco = principal;
  a.usuario = "SYSDBA";
  a.senha = lugar.adminPassword();
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  if (!w) throw std::runtime_error("the window did not open");
  ui::runEvent([w] {
    w->eLojas->selectText(kStore);
    w->eRodape->setChecked(false);
  });
  if (w->AIBVOQ.databaseName() != loja) throw std::runtime_error("the store was not picked");
  auto carregar = [w] {
    ui::runEvent([w] {
      w->eCodigo->setFocus();
      w->eCodigo->setText(std::to_string(kProduto));
      w->eData->setFocus();
    });
  };
  carregar();
  if (!workspace::state().ProdutoCarregado || w->lblCodigo->caption() != std::to_string(kProduto) + " ")
    throw std::runtime_error("the product did not load");

  MesmoCaminho direto(loja, principal, w->AIBVOQ.params());
  Preparadas piso(loja, principal, w->AIBVOQ.params());
  benchsupport::Rotation r(3);
  for (int i = 0; i < kRodadas; ++i) r.run({carregar, [&] { direto.run(); }, [&] { piso.run(); }});
  if (w->AIBVOQ.databaseName() != loja) throw std::runtime_error("the connection did not come back");
  if (!workspace::state().ProdutoCarregado) throw std::runtime_error("the product did not load");
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
  return {r.median(0), r.median(1), r.median(2)};
}

}  // namespace

int main() {
  programFolder = platform::executableFolder();
  testsupport::StoreFixture stores;
  fixture = &stores;
  std::printf("Growing the catalogue of %s and BRAVON by %d products...\n", kStore, kProdutos);
  crescer(stores.storePath(kStore));
  crescer(stores.mainStorePath());
  for (const auto& r : stores.query(stores.storePath(kStore),
                                    "select Codigo from Produtos where Codigo_Referencia = " +
                                        std::to_string(kProduto) + " and Codigo >= 5000000 order by Codigo"))
    tabelas.push_back(r.asInt("Codigo"));
  printPlan();
  db::Database::closeAllKept();

  std::vector<std::pair<const char*, Medidas>> colunas;
  try {
    benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::embedded());
    colunas.emplace_back("embedded", medir(benchsupport::embedded()));
    db::Database::closeAllKept();
    if (const std::string porque = benchsupport::serverUnavailableReason(); !porque.empty()) {
      std::printf("No server column: %s\n", porque.c_str());
    } else {
      benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::server());
      colunas.emplace_back("server", medir(benchsupport::server()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_product_load: %s\n", e.what());
  }
  benchsupport::stopServer();
  benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::embedded());

  std::printf("\nOne product load without the footer, %zu table products checked (medians of %d rounds):\n",
              tabelas.size(), kRodadas);
  for (const auto& [lugar, m] : colunas)
    std::printf("  %-8s window %7.3f ms  bare %7.3f ms  floor %7.3f ms  window/bare %5.2f  window/floor %5.2f\n",
                lugar, m.janela * 1e3, m.direto * 1e3, m.piso * 1e3, m.janela / m.direto, m.janela / m.piso);
  return colunas.empty() ? 1 : 0;
}
