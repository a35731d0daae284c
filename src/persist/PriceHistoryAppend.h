#pragma once
// The one place where the price history of our own (workspace/PriceHistory.h)
// is written: after a save, a batch row or an undo has committed, one row
// per product code it wrote, with the values the product row and its
// calculation record hold now (what was written), who and what made it.
#include <map>
#include <set>
#include <string>

#include "workspace/PriceHistory.h"

namespace db {
class Database;
}

namespace persist {

// One run (a save, a batch run, an undo) as the history sees it: a database
// that refused to make the table is not asked again until the run ends, so
// that a batch of thousands of rows makes one attempt there, not one a row;
// its appends give the same reason. The next run asks again (the table may
// have been made meanwhile). A run inside another (each row's save in a
// batch run) belongs to the outer one. On the thread that makes it.
class PriceHistoryRun {
 public:
  PriceHistoryRun();
  ~PriceHistoryRun();
  PriceHistoryRun(const PriceHistoryRun&) = delete;
  PriceHistoryRun& operator=(const PriceHistoryRun&) = delete;

  // Why `database` refused the table in the current run, null when it has
  // not (or when no run is open).
  static const std::string* refusal(const std::string& database);
  static void noteRefusal(const std::string& database, const std::string& why);

 private:
  std::map<std::string, std::string> refused_;
};

// Appends, in a transaction of its own, a history row for each of `codes`
// on the database `db` is connected to, making the table first when it is
// missing. Returns "" when the rows are there, else why not; never throws:
// the history never undoes what it follows.
// With `withTableProducts`, each code's table products (the products whose
// reference it is) get their rows too: a batch row that sets prices from a
// sheet may write any of them.
std::string appendPriceHistory(db::Database& db, const std::set<long long>& codes, workspace::HistoryOrigin origin,
                               const std::string& user, bool withTableProducts = false);

}  // namespace persist
