#pragma once
// A fresh transaction for the next statement of a query and transaction
// pair, as the window does before each of its statements, so that the
// statement sees what other users committed meanwhile.
#include "db/Query.h"
#include "db/Transaction.h"

namespace db {

// Ends what the pair left active before its next statement: a transaction
// that only read is committed; one that still holds writes is rolled back.
// A writer commits its own work once it is whole; writes found pending here
// are work nobody confirmed (a writer that failed or forgot between its
// statement and its commit), and the next statement must not make them
// permanent on its way.
inline void endPending(Transaction& transaction) {
  if (!transaction.active()) return;
  if (transaction.holdsWrites())
    transaction.rollback();
  else
    transaction.commit();
}

// Closes `query`, ends what `transaction` left active (endPending) and
// starts it again. Throws DbError from the commit, the rollback or the
// start; a failed commit leaves the transaction as the client left it.
inline void restart(Query& query, Transaction& transaction) {
  query.close();
  endPending(transaction);
  transaction.start();
}

// The same for a statement that only reads: the reading sees every commit
// made before it, as after restart(), but through the attachment's kept
// reading transaction (Transaction::startReading), so that no transaction
// is started and committed for it. When the pair reads that way already it
// stays so; a transaction of its own that is active is ended first, as
// restart() does (endPending). Nothing of the pair may write until the next
// restart().
inline void restartForReading(Query& query, Transaction& transaction) {
  query.close();
  if (transaction.reading()) return;
  endPending(transaction);
  transaction.startReading();
}

}  // namespace db
