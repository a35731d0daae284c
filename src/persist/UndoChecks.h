#pragma once
// The checks an undo makes before it writes anything: that the record is
// of the store and database at hand, that an undo file (which anyone can
// edit and seal again: its checksum is public) holds only what a batch run
// over its list can write, and what the record needs of its user's rights.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "persist/UndoChanges.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace persist {

// Throws UndoError unless the file was written for `store` on
// `database` (the database "dbconfig.ini" names for that store today),
// however either name is written (stores::databaseIdentity).
void checkUndoTarget(const UndoHeader& header, const std::string& store, const std::string& database);

// Whether the record writes a row of a 50 000 table product (its undo, as
// its save, needs the right of that table); reads the whole record.
bool undoTouches50000(UndoSource& changes);

// The first list row of the record that writes a product row, a
// calculation record or the flags of a product whose promotion number (flag
// 2 of its reference product, 0 without flags, as the window loads it) is
// one of `protectedNumbers` now or is put back to one: what a user without
// PERMISSAO_CALCULO_PROMOCOES cannot price in the window. 0 when none.
// Throws db::DbError.
int undoTouchesProtectedPromotion(db::Database& db, UndoSource& changes,
                                  const std::vector<std::string>& protectedNumbers);

// What a batch run over an undo file's list may write on the database of
// `t`: known tables; a key that is the row's code, its reference product or
// one of that product's table products, a purged 90 000 row, or a product
// deleted since (listed, never written back: deleted()); columns the run
// writes and the table has; numbers that are finite and within what a
// field of the window holds (prices not negative). check() throws
// UndoError naming the list row, code, table and key of the first change
// that is not; db::DbError from the database.
class UndoFileChecker {
 public:
  UndoFileChecker(db::Transaction& t, const std::string& file);
  ~UndoFileChecker();
  UndoFileChecker(const UndoFileChecker&) = delete;
  UndoFileChecker& operator=(const UndoFileChecker&) = delete;

  void check(const RowBlock& b);
  // The codes found with no product row now.
  const std::set<long long>& deleted() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace persist
