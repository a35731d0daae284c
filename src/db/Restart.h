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

// The same for a statement that only reads: the reading sees every commit
// made before it, as after restart(), but through the attachment's kept
// reading transaction (Transaction::startReading), so that no transaction
// is started and committed for it. When the pair reads that way already it
// stays so; a transaction of its own that is active is committed first, as
// restart() does. Nothing of the pair may write until the next restart().
inline void restartForReading(Query& query, Transaction& transaction) {
  query.close();
  if (transaction.reading()) return;
  if (transaction.active()) transaction.commit();
  transaction.startReading();
}

}  // namespace db
