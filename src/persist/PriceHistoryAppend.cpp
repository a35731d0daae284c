#include "persist/PriceHistoryAppend.h"

#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace persist {

namespace {

// The values the product row and its calculation record hold, as one row.
constexpr const char* kAppend =
    "INSERT INTO PRELVANTO_HISTORY (CODE, MOMENT, USER_NAME, ORIGIN, INVOICE, PURCHASE_ORDER, IPI, FREIGHT, "
    "ICMS_INPUT, FACTORY_VALUE, COST, MARGIN, PRICE1, PRICE2, PRICE3, PRICE4, PRICE5, PRICE6) "
    "SELECT P.CODIGO, CURRENT_TIMESTAMP, :usuario, :origem, C.NOTA_FISCAL, C.PEDIDO, C.IPI, C.FRETE, "
    "C.ICM_ENTRADA, C.VALOR_FABRICA, P.CUSTO_SAIDA, C.LUCRO, P.BRAVON1, P.BRAVON2, P.BRAVON3, P.BRAVON4, "
    "P.BRAVON5, P.BRAVON6 FROM PRODUTOS P LEFT JOIN CALCULO C ON C.CODIGO = P.CODIGO WHERE P.CODIGO = :codigo";
constexpr const char* kAppendWithTableProducts =
    "INSERT INTO PRELVANTO_HISTORY (CODE, MOMENT, USER_NAME, ORIGIN, INVOICE, PURCHASE_ORDER, IPI, FREIGHT, "
    "ICMS_INPUT, FACTORY_VALUE, COST, MARGIN, PRICE1, PRICE2, PRICE3, PRICE4, PRICE5, PRICE6) "
    "SELECT P.CODIGO, CURRENT_TIMESTAMP, :usuario, :origem, C.NOTA_FISCAL, C.PEDIDO, C.IPI, C.FRETE, "
    "C.ICM_ENTRADA, C.VALOR_FABRICA, P.CUSTO_SAIDA, C.LUCRO, P.BRAVON1, P.BRAVON2, P.BRAVON3, P.BRAVON4, "
    "P.BRAVON5, P.BRAVON6 FROM PRODUTOS P LEFT JOIN CALCULO C ON C.CODIGO = P.CODIGO "
    "WHERE P.CODIGO = :codigo OR P.CODIGO_REFERENCIA = :codigo";

// The databases where the table was seen, so that a long run (a batch of
// thousands of rows, each appending) looks for it once instead of once a
// row. A database whose append fails is forgotten: the next one looks again.
class TableSeen {
 public:
  bool on(const std::string& database) {
    std::lock_guard lock(mutex_);
    return names_.count(database) > 0;
  }
  void mark(const std::string& database, bool there) {
    std::lock_guard lock(mutex_);
    if (there)
      names_.insert(database);
    else
      names_.erase(database);
  }

 private:
  std::mutex mutex_;
  std::set<std::string> names_;
};

TableSeen& tableSeen() {
  static TableSeen seen;
  return seen;
}

// The outermost run open on each thread. A map rather than a thread-local
// variable: the plug-in library is loaded and unloaded by its host, and a
// library's thread-local storage outliving it is what the leak checker of
// the sanitizer build trips over at exit.
struct OpenRuns {
  std::mutex mutex;
  std::map<std::thread::id, PriceHistoryRun*> byThread;
};

OpenRuns& openRuns() {
  static OpenRuns runs;
  return runs;
}

PriceHistoryRun* currentRun() {
  OpenRuns& runs = openRuns();
  std::lock_guard lock(runs.mutex);
  const auto it = runs.byThread.find(std::this_thread::get_id());
  return it == runs.byThread.end() ? nullptr : it->second;
}

}  // namespace

PriceHistoryRun::PriceHistoryRun() {
  OpenRuns& runs = openRuns();
  std::lock_guard lock(runs.mutex);
  runs.byThread.emplace(std::this_thread::get_id(), this);  // an outer run stays the one
}

PriceHistoryRun::~PriceHistoryRun() {
  OpenRuns& runs = openRuns();
  std::lock_guard lock(runs.mutex);
  const auto it = runs.byThread.find(std::this_thread::get_id());
  if (it != runs.byThread.end() && it->second == this) runs.byThread.erase(it);
}

const std::string* PriceHistoryRun::refusal(const std::string& database) {
  PriceHistoryRun* run = currentRun();
  if (!run) return nullptr;
  const auto it = run->refused_.find(database);
  return it == run->refused_.end() ? nullptr : &it->second;
}

void PriceHistoryRun::noteRefusal(const std::string& database, const std::string& why) {
  if (PriceHistoryRun* run = currentRun()) run->refused_.emplace(database, why);
}

std::string appendPriceHistory(db::Database& db, const std::set<long long>& codes, workspace::HistoryOrigin origin,
                               const std::string& user, bool withTableProducts) {
  if (codes.empty()) return "";
  if (const std::string* refused = PriceHistoryRun::refusal(db.databaseName())) return *refused;
  // Without looking first where the table was seen; when that fails (the
  // database was made anew since, without it), once more looking.
  const bool seen = tableSeen().on(db.databaseName());
  for (bool look : {!seen, true}) {
    db::Transaction t(db);
    try {
      db::Query q(t);
      // The table looked for in the same transaction as the rows: one
      // transaction a save, unless the table has to be made first.
      if (look) {
        q.setSql(workspace::kPriceHistoryThere);
        q.open();
        const bool there = q.field(0).asInt() > 0;
        q.close();
        if (!there) {
          t.commit();
          if (std::string refused = workspace::preparePriceHistory(db); !refused.empty()) {
            PriceHistoryRun::noteRefusal(db.databaseName(), refused);
            return refused;
          }
        }
      }
      q.setSql(withTableProducts ? kAppendWithTableProducts : kAppend);
      for (long long code : codes) {
        q.param("usuario").setString(user);
        q.param("origem").setString(workspace::historyOriginCode(origin));
        q.param("codigo").setInt(code);
        q.execute();
      }
      t.commit();
      tableSeen().mark(db.databaseName(), true);
      return "";
    } catch (const std::exception& e) {
      t.abandon();
      tableSeen().mark(db.databaseName(), false);
      if (look) return e.what();
    }
  }
  return "";
}

}  // namespace persist
