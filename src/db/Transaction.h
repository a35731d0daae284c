#pragma once
// A transaction on a Database. start() begins it (read committed, wait);
// commit() and rollback() end it. The destructor rolls back what was not
// committed and never throws. A transaction may be started and ended many
// times; Database::disconnect() rolls it back.
#include "db/Database.h"

namespace db {

class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Database& database() const { return db_; }
  bool active() const;
  void start();      // throws DbError; starting an active one does nothing
  void commit();     // throws DbError; commits the open queries' work
  void rollback();   // throws DbError
  void commitRetaining();
  // Ends without throwing (used by disconnect and destructors).
  void abandon() noexcept;

  void* handle() const;  // the client's ITransaction*, for Query

 private:
  Database& db_;
  void* tra_ = nullptr;
};

}  // namespace db
