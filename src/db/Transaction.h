#pragma once
// A transaction on a Database. start() begins it (read committed, record
// version, wait with a lock timeout); commit() and rollback() end it. The
// destructor rolls back what was not committed and never throws. A
// transaction may be started and ended many times; Database::disconnect()
// rolls it back.
//
// Lifecycle: inactive -> start() -> active -> commit() / rollback() ->
// inactive. Ending a transaction closes the open queries on it (their
// fields are then gone): a query's rows belong to the transaction that read
// them. commit() and rollback() of an inactive transaction do nothing (not
// an error).
//
// A lost connection (DbError::connectionFailure: the server restarted, the
// network dropped): start() on a kept attachment found broken attaches
// again once (Database::reattachAfterLoss) and starts on the new one; a
// commit() that fails so ends the transaction and reports the error (as
// CommitAnswerLost: the server may have committed it) when
// the transaction had written (its work may be lost), and ends it quietly
// when it had only read. Nothing written is ever sent again on its own.
//
// Lock conflicts: an update of a row that another transaction changed and
// has not committed waits for it, at most lockTimeout() seconds (by default
// the lock limit in force, db/Limits.h). When the other commits, or the time runs out, the statement
// fails with the client's update-conflict error, whose text contains
// "deadlock"; when the other rolls back, the update goes through. Waiting
// without limit would freeze the window while another user holds a row.
#include <optional>
#include <vector>

#include "db/DbError.h"

#include "db/Database.h"

namespace db {

class Query;

class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Database& database() const { return db_; }
  bool active() const;
  void start();      // throws DbError; starting an active one does nothing
  // Makes this transaction the attachment's kept reading transaction
  // (read-only, read committed; see Attachment::readingTransaction) until
  // it ends, for reads that only need to see what others have committed:
  // every commit made before a statement runs is seen, as in a transaction
  // started just before it, without a transaction of its own to start and
  // commit. Writing in it fails with the client's read-only error. Ending
  // it (commit, rollback, abandon) closes its queries and leaves the kept
  // transaction open for the next reader. Throws DbError; does nothing when
  // active (in either way).
  void startReading();
  bool reading() const { return reading_; }
  void commit();     // throws DbError; commits the open queries' work
  void rollback();   // throws DbError (the transaction is ended even then)
  // For tests that stop the process right after a commit: `observer` is
  // called after every successful commit of a transaction that wrote
  // (nullptr: nobody is called).
  static void setCommitObserverForTests(void (*observer)());
  // Ends without throwing (used by disconnect and destructors).
  void abandon() noexcept;

  // Seconds an update waits for a row locked by another transaction; 0
  // fails at once, a negative value waits without limit. Applies from the
  // next start().
  void setLockTimeout(int seconds) { lockTimeout_ = seconds; }
  int lockTimeout() const;

  void* handle() const;  // the client's ITransaction*, for Query
  // Since it started, a statement that may have changed data ran on it
  // (Query::execute of anything but a select).
  bool holdsWrites() const { return wrote_; }

 private:
  friend class Database;
  // A query marks the writes it sends and enrols itself, so that ending the
  // transaction closes it.
  friend class Query;
  void noteWrite() { wrote_ = true; }
  void registerQuery(Query* q);
  void unregisterQuery(Query* q);
  void closeQueries() noexcept;
  // Leaves the attachment's reading transaction.
  void stopReading() noexcept;
  void startOn(Attachment& att);

  Database& db_;
  void* tra_ = nullptr;
  bool reading_ = false;  // tra_ is the attachment's, not ours to end
  std::optional<int> lockTimeout_;  // none: the limit in force
  bool databaseAlive_ = true;  // cleared when the Database ends first
  bool wrote_ = false;
  std::vector<Query*> queries_;
};

}  // namespace db
