#pragma once
// What an undo keeps of the rows a run wrote: for each unit of work (a
// batch list row, a save of the main window) the table rows it changed,
// each with the values before and the values the run wrote. Only what the
// run changed is kept: for a changed row only its changed columns, for a
// row the run made or deleted the whole row.
//
// UndoRecorder.h fills an UndoSink while the run goes; UndoRun.h puts back
// what an UndoSource holds. The batch run keeps its changes in an undo file
// (UndoFile.h), a save of the main window in memory (UndoRecord below).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Field.h"
#include "platform/Date.h"

namespace persist {

// Changes that cannot be kept or read back (a column type the record does
// not keep, a damaged or edited undo file).
class UndoError : public std::runtime_error {
 public:
  explicit UndoError(const std::string& message) : std::runtime_error(message) {}
  static constexpr const char* className = "EInOutError";
};

// One column's value as read.
struct ColumnValue {
  std::string column;  // upper case, as the database names it
  db::Field::Type type = db::Field::Type::Other;
  bool isNull = true;
  long long i = 0;
  double d = 0;
  std::string s;
  platform::DateTime t;
  // Exact equality: the same type and the same bits.
  friend bool operator==(const ColumnValue&, const ColumnValue&) = default;
  // For messages and reports: "12.5", "texto", "null". Doubles with 15
  // significant digits.
  std::string text() const;
};

// The value of one column of the current row of a query. Throws UndoError
// for a column type the record does not keep.
ColumnValue columnValue(const db::Field& f);
// Whether two readings of a column hold the same stored value for the
// purposes of a change: equal values, where doubles that print the same
// with 15 significant digits count as equal (37.73 and
// 37.730000000000004, the binary noise of a rounding, are no change).
bool sameValue(const ColumnValue& a, const ColumnValue& b);

// The value of `column` in `row`, or nullptr.
const ColumnValue* findColumn(const std::vector<ColumnValue>& row, const std::string& column);

enum class ChangeKind { Changed, Made, Removed };

// One table row the run changed while it did one unit of work.
struct RowChange {
  ChangeKind kind = ChangeKind::Changed;
  std::string table;  // PRODUTOS, TABELA, CALCULO, N_PROMOCAO
  long long key = 0;
  // Changed: the changed columns' values before and as the run wrote them
  // (the same columns, in the same order). Made: `after` is the whole row.
  // Removed: `before` is the whole row.
  std::vector<ColumnValue> before, after;
};

// A table row as it stood before a unit of work wrote anything, or the
// news that there was none: what the undo puts back of a unit of work whose
// end was never recorded (the process killed, the server lost mid-row).
struct StoodRow {
  std::string table;
  long long key = 0;
  bool exists = false;
  std::vector<ColumnValue> values;  // the columns the run may write, and the key
};

// The changes of one unit of work.
struct RowBlock {
  int number = 0;   // the list row, from 1 (1 for a save)
  long long code = 0;
  std::vector<RowChange> changes;
  // The work began but its end was never recorded: `changes` is empty and
  // `stood` holds every row it may have written, as it stood before.
  bool unfinished = false;
  std::vector<StoodRow> stood;
};

// Where the changes were made.
struct UndoHeader {
  std::string store;
  std::string database;
  platform::DateTime when;
};

// Takes the blocks of a run as it goes.
class UndoSink {
 public:
  virtual ~UndoSink() = default;
  // Before the unit of work writes: the rows it may write as they stand
  // (`stood`). A sink on disk has them there, flushed, when it returns.
  virtual void begin(const RowBlock& /*stood*/) {}
  // After the work: what it changed (`changes`, maybe none).
  virtual void add(const RowBlock& block) = 0;
};

// The blocks of a run, in the order they were added.
class UndoSource {
 public:
  virtual ~UndoSource() = default;
  virtual const UndoHeader& header() const = 0;
  virtual std::size_t blockCount() const = 0;
  // Throws UndoError when the block cannot be read back.
  virtual RowBlock block(std::size_t i) = 0;
  // What the messages call the record (an undo file's path).
  virtual const std::string& name() const = 0;
  // Whether the end of the run was recorded (an undo file cut short by a
  // killed process, a full disk or a lost server has no end).
  virtual bool ended() const { return true; }
};

// The changes of a run kept in memory.
class UndoRecord : public UndoSink, public UndoSource {
 public:
  UndoRecord(UndoHeader header, std::string name) : header_(std::move(header)), name_(std::move(name)) {}
  void add(const RowBlock& block) override {
    if (!block.changes.empty()) blocks_.push_back(block);
  }
  const UndoHeader& header() const override { return header_; }
  std::size_t blockCount() const override { return blocks_.size(); }
  RowBlock block(std::size_t i) override { return blocks_.at(i); }
  const std::string& name() const override { return name_; }
  // Whether the run changed anything.
  bool empty() const { return blocks_.empty(); }

 private:
  UndoHeader header_;
  std::string name_;
  std::vector<RowBlock> blocks_;
};

}  // namespace persist
