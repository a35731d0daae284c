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
constexpr int kFirst = 4600000;
constexpr int kProducts = 100000;
constexpr int kWithTables = 20000;
constexpr int kProduct = 4612345;  // has table products, a calculation and a log line (odd)

testsupport::StoreFixture* fixture = nullptr;

// The statements of the load are the window's own (workspace/ProductStatements.h).
using workspace::kCalculationPrevious;
using workspace::kDataOfProduct;
using workspace::kPricesBravon;
using workspace::kLastCalculation;
using promotions::kInPromotion;
using promotions::kProductsOfReference;
constexpr int kRounds = 400;
std::vector<long long> tableProducts;  // the table products of kProduct
std::size_t sink = 0;

void readAll(db::Query& q) {
  for (q.open(); !q.eof(); q.next())
    for (int i = 0; i < q.fieldCount(); ++i) sink += q.field(i).asString().size();
  q.close();
}

// The numbers 0 to 99 999 as a derived table with the column i (a PSQL
// loop would need ":variable", which the layer takes for a parameter).
std::string numbers() {
  std::string d = "(select 0 as x from rdb$database";
  for (int k = 1; k < 10; ++k) d += " union all select " + std::to_string(k) + " from rdb$database";
  d += ")";
  return "(select a.x + 10 * b.x + 100 * c.x + 1000 * e.x + 10000 * f.x as i from " + d + " a cross join " + d +
         " b cross join " + d + " c cross join " + d + " e cross join " + d + " f)";
}

// Grows a store database by the large catalogue; the calculation records
// leave their log_calculo lines through the database's own trigger.
void grow(const std::string& path) {
  const std::string n = numbers(), p = std::to_string(kFirst);
  fixture->execute(path,
                   "insert into Produtos (Codigo, Codigo_Referencia, Nome, Fabricante, Tipo, Embalagem, Filo, "
                   "Classe, Classe_Id, Cst_Icms, Cst_Pis, Estoque_Atual, Bravon1, Bravon2, Bravon3, Bravon4, "
                   "Bravon5, Bravon6, Custo_Saida, Calc_Auto) "
                   "select " + p + " + i, " + p + " + i, 'PECA ' || (" + p + " + i), 'FERRONI', 'MOTOR', 'PC', "
                   "'M', 'MOTO PECAS', 110, '60', '04', mod(i, 97), 10, 11, 12, 13, 14, 15, 7.5, 'SIM' "
                   "from " + n + " where i < " + std::to_string(kProducts));
  for (int family = 5000000; family <= 9000000; family += 1000000)
    fixture->execute(path,
                     "insert into Produtos (Codigo, Codigo_Referencia, Nome) select " + std::to_string(family) +
                     " + mod(" + p + " + i, 1000000), " + p + " + i, 'PECA ' || (" + p + " + i) from " + n +
                     " where i < " + std::to_string(kWithTables));
  fixture->execute(path,
                   "insert into Calculo (Codigo, Usuario, Data, Nota_Fiscal, Pedido, IPI, ICM_Entrada, ICM_Saida, "
                   "Lucro, Vlr_Filial, CAT) select " + p + " + i, 'COMPRADOR', current_date, 6, 6, 0, 12, 18, 25, "
                   "7, 100 from " + n + " where mod(i, 2) = 1 and i < " + std::to_string(kProducts));
  fixture->execute(path, "set statistics index PK_PRODUTOS");
  fixture->execute(path, "set statistics index IX_PRODUTOS_REFERENCIA");
}

// The folder of this program (the fixture then stands in for it).
std::string programFolder;

void printPlan() {
  const std::string script = "/tmp/prelvanto-bench-plan.sql";
  {
    std::ofstream out(script);
    std::string sql = kDataOfProduct;
    sql.replace(sql.find(":Codigo"), 7, std::to_string(kProduct));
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
class SwitchedConnection {
 public:
  SwitchedConnection(const std::string& store, const std::string& mainStore, const std::vector<std::string>& params)
      : store_(store), mainStore_(mainStore) {
    db_.params() = params;
    db_.setDatabaseName(store_);
    db_.connect();
  }
  void run() {
    select(q_, t_, kLastCalculation, kProduct);
    switchTo(mainStore_);
    select(q_, t_, kPricesBravon, kProduct);
    switchTo(store_);
    select(q_, t_, kDataOfProduct.c_str(), kProduct);
    select(q_, t_, kCalculationPrevious, kProduct);
    select(q_, t_, kProductsOfReference, kProduct);
    for (long long c : tableProducts) select(q2_, t2_, kInPromotion, c);
  }

 private:
  void switchTo(const std::string& name) {
    db_.disconnect();
    db_.setDatabaseName(name);
    db_.connect();
  }
  static void select(db::Query& q, db::Transaction& t, const char* sql, long long codigo) {
    db::restartForReading(q, t);
    q.setSql(sql);
    q.param("Codigo").setInt(codigo);
    readAll(q);
  }
  std::string store_, mainStore_;
  db::Database db_;
  db::Transaction t_{db_}, t2_{db_};
  db::Query q_{t_}, q2_{t2_};
};

// The same statements kept prepared, one transaction on each database.
class KeptPrepared {
 public:
  KeptPrepared(const std::string& store, const std::string& mainStore, const std::vector<std::string>& params) {
    for (auto [d, name] : {std::pair{&store_, &store}, {&mainStore_, &mainStore}}) {
      d->params() = params;
      d->setDatabaseName(*name);
      d->connect();
    }
    for (const char* sql : {kLastCalculation, kDataOfProduct.c_str(), kCalculationPrevious, kProductsOfReference, kInPromotion}) {
      queries_.push_back(std::make_unique<db::Query>(storeReading_));
      queries_.back()->setSql(sql);
    }
    mainPrices_.setSql(kPricesBravon);
    run();  // prepares them
  }
  void run() {
    storeReading_.startReading();
    mainReading_.startReading();
    for (std::size_t i = 0; i + 1 < queries_.size(); ++i) {
      queries_[i]->param("Codigo").setInt(kProduct);
      readAll(*queries_[i]);
      if (i == 0) {
        mainPrices_.param("Codigo").setInt(kProduct);
        readAll(mainPrices_);
      }
    }
    for (long long c : tableProducts) {
      queries_.back()->param("Codigo").setInt(c);
      readAll(*queries_.back());
    }
    mainReading_.commit();
    storeReading_.commit();
  }

 private:
  db::Database store_, mainStore_;
  db::Transaction storeReading_{store_}, mainReading_{mainStore_};
  std::vector<std::unique_ptr<db::Query>> queries_;
  db::Query mainPrices_{mainReading_};
};

struct Figures {
  double window = 0, bare = 0, floor = 0;
};

Figures measure(const benchsupport::Place& place) {
  const std::string store = place.databaseName(fixture->storePath(kStore));
  const std::string mainStore = place.databaseName(fixture->mainStorePath());
  ui::HeadlessFrontEnd frontEnd;
  frontEnd.scripted().setLenient(true);
  ui::setFrontEnd(&frontEnd);
  workspace::resetState();
  plugin::ArgumentsCallProc a;
  a.legend = "Prelvanto";
  a.dbName = mainStore;
  a.usuario = "SYSDBA";
  a.passwordText = place.adminPassword();
  workspace::TFormPrincipal* w = plugin::CallProc(a);
  if (!w) throw std::runtime_error("the window did not open");
  ui::runEvent([w] {
    w->eLojas->selectText(kStore);
    w->eRodape->setChecked(false);
  });
  if (w->AIBVOQ.databaseName() != store) throw std::runtime_error("the store was not picked");
  auto load = [w] {
    ui::runEvent([w] {
      w->eCodigo->setFocus();
      w->eCodigo->setText(std::to_string(kProduct));
      w->eData->setFocus();
    });
  };
  load();
  if (!workspace::state().ProdutoCarregado || w->lblCodigo->caption() != std::to_string(kProduct) + " ")
    throw std::runtime_error("the product did not load");

  SwitchedConnection bare(store, mainStore, w->AIBVOQ.params());
  KeptPrepared floor(store, mainStore, w->AIBVOQ.params());
  benchsupport::Rotation r(3);
  for (int i = 0; i < kRounds; ++i) r.run({load, [&] { bare.run(); }, [&] { floor.run(); }});
  if (w->AIBVOQ.databaseName() != store) throw std::runtime_error("the connection did not come back");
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
  std::printf("Growing the catalogue of %s and BRAVON by %d products...\n", kStore, kProducts);
  grow(stores.storePath(kStore));
  grow(stores.mainStorePath());
  for (const auto& r : stores.query(stores.storePath(kStore),
                                    "select Codigo from Produtos where Codigo_Referencia = " +
                                        std::to_string(kProduct) + " and Codigo >= 5000000 order by Codigo"))
    tableProducts.push_back(r.asInt("Codigo"));
  printPlan();
  db::Database::closeAllKept();

  std::vector<std::pair<const char*, Figures>> columns;
  try {
    benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::embedded());
    columns.emplace_back("embedded", measure(benchsupport::embedded()));
    db::Database::closeAllKept();
    if (const std::string why = benchsupport::serverUnavailableReason(); !why.empty()) {
      std::printf("No server column: %s\n", why.c_str());
    } else {
      benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::server());
      columns.emplace_back("server", measure(benchsupport::server()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_product_load: %s\n", e.what());
  }
  benchsupport::stopServer();
  benchsupport::pointDbConfigAt(stores.dbconfigPath(), benchsupport::embedded());

  std::printf("\nOne product load without the footer, %zu table products checked (medians of %d rounds):\n",
              tableProducts.size(), kRounds);
  for (const auto& [place, m] : columns)
    std::printf("  %-8s window %7.3f ms  bare %7.3f ms  floor %7.3f ms  window/bare %5.2f  window/floor %5.2f\n",
                place, m.window * 1e3, m.bare * 1e3, m.floor * 1e3, m.window / m.bare, m.window / m.floor);
  return columns.empty() ? 1 : 0;
}
