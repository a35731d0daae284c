#pragma once
// Undoing a run from its undo record (UndoChanges.h): a batch run's undo
// file, the last save of a main window.
//
// Only what the run wrote goes back, and only where it still stands: the
// blocks are taken from the last list row to the first, and for each table
// row the run changed, the row is read and locked; when every column the
// run changed still holds the value the run wrote, those columns get their
// old values back (a row the run made is deleted, a row it deleted is made
// again). A row changed since, by anyone, in any of those columns is left
// as it is and listed as a conflict. Columns the run did not change, and
// rows it did not change, are never written: an undo of a price-setting
// run leaves every Calculo row (and so LOG_CALCULO) alone.
//
// Everything happens in one transaction: a database error rolls it all
// back. A dry run does all of it and rolls back.
#include <string>
#include <vector>

#include "persist/UndoChanges.h"

namespace db {
class Database;
}

namespace persist {

// One value put back (or, in a dry run, that would be).
struct PutBack {
  std::string table;
  long long key = 0;
  std::string column;  // "(linha)" for a whole row made or removed
  std::string now, before;
};

// A row changed since the run, left as it is: for each column that no
// longer holds what the run wrote, the value now, the value the run wrote
// and the value before the run.
struct UndoConflict {
  std::string table;
  long long key = 0;
  std::string column;
  std::string now, written, before;
  bool decimal = false;  // the column holds numbers with decimals (prices, costs, rates)
};

struct UndoOutcome {
  std::vector<PutBack> putBack;
  std::vector<UndoConflict> conflicts;
};

enum class UndoMode { Write, DryRun };

// What the record is checked against before anything is put back: an undo
// file, which can have been edited, against what a batch run over its list
// can write; a record kept in memory, which never left the process that
// made it, against nothing more.
enum class UndoCheck { AgainstBatchRun, None };

// Throws UndoError unless the file was written for `store` on
// `database` (the database "dbconfig.ini" names for that store today).
void checkUndoTarget(const UndoHeader& header, const std::string& store, const std::string& database);

// Whether a list row of the file is a 50 000 table product (its undo, as
// its save, needs the right of that table); reads the whole file.
bool undoTouches50000(UndoSource& changes);

// With UndoCheck::AgainstBatchRun, first checks every change against what
// a run over the file's list can write on `db`'s database: known tables, a
// key that is the row's code, its reference product or one of that
// product's table products (or a purged 90 000 row), columns the run writes
// and the table has; throws UndoError naming the first change that is not.
// Then puts back as described above. Throws db::DbError from the database
// (nothing written).
UndoOutcome undoRun(db::Database& db, UndoSource& changes, UndoMode mode,
                    UndoCheck check = UndoCheck::AgainstBatchRun);

}  // namespace persist
