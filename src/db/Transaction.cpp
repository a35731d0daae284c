/*
 * Carries a transaction from start to end on its database's attachment, with tra_ null whenever
 * none is active. It either starts one of its own, through start(), or borrows the attachment's
 * reading transaction, through startReading(). Commit, rollback and abandon first close the
 * registered queries, so no cursor is open when the handle goes. For a borrowed transaction all
 * three just let go of it.
 */
#include "db/Transaction.h"

#include <algorithm>

#include "db/AnswerLimit.h"
#include "db/Attachment.h"
#include "db/CallRecord.h"
#include "db/Client.h"
#include "db/Handles.h"
#include "db/Limits.h"
#include "db/Query.h"

namespace db {

namespace {

void (*commitObserver)() = nullptr;
Firebird::ITransaction* tra(void* p) { return static_cast<Firebird::ITransaction*>(p); }
}  // namespace

Transaction::Transaction(Database& db) : db_(db) { db_.registerTransaction(this); }

Transaction::~Transaction() {
  abandon();
  // Marks each query so that its destructor no longer calls unregisterQuery() on this destroyed
  // object.
  for (Query* q : queries_) q->transactionEnded();
  if (databaseAlive_) db_.unregisterTransaction(this);
}

bool Transaction::active() const { return tra_ != nullptr; }

void Transaction::start() {
  if (tra_) return;
  try {
    startOn(db_.attachmentToStartOn());
  } catch (const DbError& e) {
    // Only a lost connection is tried again, and only once: a failure of the second start reaches
    // the caller.
    if (!e.connectionFailure() || !db_.reattachAfterLoss()) throw;
    startOn(db_.attachment());
  }
}

int Transaction::lockTimeout() const { return lockTimeout_ ? *lockTimeout_ : limits().lockSeconds; }

void Transaction::startOn(Attachment& att) {
  client::Status st;
  XpbHandle tpb(client::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0));
  tpb->insertTag(&st, isc_tpb_write);
  tpb->insertTag(&st, isc_tpb_read_committed);
  tpb->insertTag(&st, isc_tpb_rec_version);
  const int lockSeconds = lockTimeout();
  if (lockSeconds == 0) {
    tpb->insertTag(&st, isc_tpb_nowait);
  } else {
    tpb->insertTag(&st, isc_tpb_wait);
    // A timeout of 0 fails at once on a lock conflict, 5 waits up to five seconds, and -1 waits
    // without a limit.
    if (lockSeconds > 0) tpb->insertInt(&st, isc_tpb_lock_timeout, lockSeconds);
  }
  // Assigned only when the start succeeds, so a throw leaves the transaction inactive.
  tra_ = withinAnswerLimit(
      att, [&] { return att.handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st)); });
  record::start(tra_, att.handle(), tpb->getBuffer(&st), tpb->getBufferLength(&st));
  wrote_ = false;
}

void Transaction::startReading() {
  if (tra_) return;
  try {
    tra_ = db_.attachmentToStartOn().readingTransaction();
  } catch (const DbError& e) {
    if (!e.connectionFailure() || !db_.reattachAfterLoss()) throw;
    tra_ = db_.attachment().readingTransaction();
  }
  reading_ = true;
  wrote_ = false;
}

void Transaction::stopReading() noexcept {
  closeQueries();
  // The handle is the attachment's, so it is neither committed nor released here.
  tra_ = nullptr;
  reading_ = false;
}

void Transaction::setCommitObserverForTests(void (*observer)()) { commitObserver = observer; }

void Transaction::commit() {
  if (!tra_) return;
  if (reading_) return stopReading();
  // The queries stay closed even if the commit then fails and the transaction remains active.
  closeQueries();
  client::QuietStatus st;
  Firebird::ITransaction* t = tra(tra_);
  record::end(t, 'C');
  const AnswerLimit limit(db_.attachment());
  t->commit(&st);
  if (!st.failed()) {
    tra_ = nullptr;
    const bool wrote = wrote_;
    wrote_ = false;
    if (wrote && commitObserver) commitObserver();
    return;
  }
  const DbError error = limit.expired() ? limit.noAnswer() : client::toError(&st);
  // A commit the server did not answer went with the cut attachment, as
  // one whose connection failed.
  if (!error.connectionFailure() && !limit.expired()) throw error;  // the transaction stays active
  // Gone with the connection: what it read was delivered, what it wrote is
  // reported.
  t->release();
  tra_ = nullptr;
  const bool wrote = wrote_;
  wrote_ = false;
  // A lost commit throws only if something was written; after mere reading the call returns
  // normally.
  if (wrote) throw CommitAnswerLost(error);
}

void Transaction::rollback() {
  if (!tra_) return;
  if (reading_) return stopReading();
  closeQueries();
  client::QuietStatus st;
  Firebird::ITransaction* t = tra(tra_);
  // Cleared before the call, so the transaction is inactive even when the rollback throws, unlike
  // a refused commit.
  tra_ = nullptr;
  wrote_ = false;
  record::end(t, 'R');
  const AnswerLimit limit(db_.attachment());
  t->rollback(&st);
  if (st.failed()) {
    // Nothing more can be done with it (lost connection): let it go.
    t->release();
    throw limit.expired() ? limit.noAnswer() : client::toError(&st);
  }
}

void Transaction::abandon() noexcept {
  if (!tra_) return;
  if (reading_) return stopReading();
  closeQueries();
  try {
    client::QuietStatus st;
    Firebird::ITransaction* t = tra(tra_);
    tra_ = nullptr;
    wrote_ = false;
    record::end(t, 'R');
    const AnswerLimit limit(db_.attachment());
    t->rollback(&st);
    if (st.failed()) t->release();
  } catch (...) {
    tra_ = nullptr;
  }
}

void* Transaction::handle() const { return tra_; }

void Transaction::registerQuery(Query* q) { queries_.push_back(q); }

void Transaction::unregisterQuery(Query* q) {
  queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
}

void Transaction::closeQueries() noexcept {
  // Closing keeps the queries registered, so they can be opened again in the next transaction.
  for (Query* q : std::vector<Query*>(queries_)) q->close();
}

}  // namespace db
