#pragma once
// Undoing a run from its undo record (UndoChanges.h): a batch run's undo
// file, the last save of a main window.
//
// Only what the run wrote goes back, and only where it still stands. For
// every table row the run changed (all its list rows taken together, so a
// code listed twice is one row), the row is read and locked, and each
// column the run changed is looked at alone: one that still holds what the
// run wrote gets its value before the run back; one that holds the value
// before already is left (an undo done before: nothing to do, no
// conflict); one changed since, by anyone, is left as it is and listed as
// a conflict. A calculation record is one calculation: when any of its
// columns was changed since, the whole record is left and every column
// not put back is listed. A row the run made is deleted, a row it deleted
// made again, when they stand as the run left them; otherwise they are
// left and every column listed. Columns and rows the run did not change
// are never written.
//
// A list row that did not end (the run killed, the server lost in the
// middle of it) has no record of what it wrote, only of what stood
// before: each of its rows is put back to that wherever it differs now.
//
// What the undo writes is what its user could write by saving: a
// calculation record put back names the user who undoes (USUARIO), so the
// ERP's log line for it (LOG_CALCULO, by trigger) names who acted; an undo
// file is checked against what a run can write before anything is written.
//
// Everything happens in one transaction: a database error rolls it all
// back. A dry run does all of it and rolls back.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "persist/UndoChanges.h"
#include "persist/UndoChecks.h"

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
  // Every value put back, unless UndoOptions::onPutBack took them.
  std::vector<PutBack> putBack;
  std::size_t putBackCount = 0;
  std::map<std::string, std::set<long long>> rowsPutBack;  // by table, the keys of the rows written
  std::vector<UndoConflict> conflicts;
  std::size_t listRows = 0;     // list rows of the record
  bool rowUnfinished = false;   // its last list row did not end
  bool runEnded = true;         // the end of the run was recorded
};

enum class UndoMode { Write, DryRun };

// What the record is checked against before anything is put back: an undo
// file, which can have been edited, against what a batch run over its list
// can write; a record kept in memory, which never left the process that
// made it, against nothing more.
enum class UndoCheck { AgainstBatchRun, None };

// One table row the undo writes (an update of the columns put back, a
// delete of a row the run made, an insert of a row it deleted), told
// before the statement runs in the undo's transaction: the one place where
// a history of changes can follow the undo.
struct UndoWrite {
  std::string table;
  long long key = 0;
  ChangeKind undone = ChangeKind::Changed;
};

struct UndoOptions {
  UndoMode mode = UndoMode::Write;
  UndoCheck check = UndoCheck::AgainstBatchRun;
  // The user who undoes: written as USUARIO of every calculation record put
  // back. Required when a calculation record is put back.
  std::string user;
  // When set, takes every value put back instead of UndoOutcome::putBack
  // (a long run's values are not held in memory).
  std::function<void(const PutBack&)> onPutBack;
  std::function<void(const UndoWrite&)> onWrite;
};

// With UndoCheck::AgainstBatchRun, first checks every change against what
// a run over the file's list can write on `db`'s database: known tables, a
// key that is the row's code, its reference product or one of that
// product's table products (or a purged 90 000 row), columns the run writes
// and the table has, numbers that are finite and within what a field
// holds (prices not negative); throws UndoError naming the list row of the
// first change that is not. Then puts back as described above. Throws
// db::DbError from the database (nothing written).
UndoOutcome undoRun(db::Database& db, UndoSource& changes, const UndoOptions& options);

}  // namespace persist
