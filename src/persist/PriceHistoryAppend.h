#pragma once
// The one place where the price history of our own (workspace/PriceHistory.h)
// is written: after a save, a batch row or an undo has committed, one row
// per product code it wrote, with the values the product row and its
// calculation record hold now (what was written), who and what made it.
#include <set>
#include <string>

#include "workspace/PriceHistory.h"

namespace db {
class Database;
}

namespace persist {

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
