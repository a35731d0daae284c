#pragma once
// A fresh transaction for the next statement of a query and transaction
// pair, as the window does before each of its statements, so that the
// statement sees what other users committed meanwhile.
#include "db/Query.h"
#include "db/Transaction.h"

namespace db {

// Closes `query`, commits `transaction` when it is active and starts it
// again. Throws DbError from the commit or the start; a failed commit
// leaves the transaction as the client left it.
inline void restart(Query& query, Transaction& transaction) {
  query.close();
  if (transaction.active()) transaction.commit();
  transaction.start();
}

}  // namespace db
