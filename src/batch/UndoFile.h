#pragma once
// The undo file of a batch run: for every list row, the table rows the run
// changed while it processed that row, each with the values before and the
// values the run wrote (UndoRecorder.h keeps them, UndoRun.h puts them
// back). Only what the run changed is in it: for a changed row only its
// changed columns, for a row the run made or deleted the whole row.
//
// The file names the store and the database the run wrote. It is UTF-8
// text, one item a line, tab-separated, values escaped (\\ \t \n \r):
//
//   PRELVANTO-DESFAZER 2
//   LOJA <store>   BANCO <database>   DATA <yyyy-mm-dd hh:mm:ss.mmm>
//   LINHA <list row number> <code>            a list row; its changes follow
//   MUDA <table> <key> <col=before> <col=after> ...   changed columns, in pairs
//   NOVA <table> <key> <col=value> ...        a row the run made
//   APAGADA <table> <key> <col=value> ...     a row the run deleted
//   FIM <line count> <checksum>
//
// A value is "COLUMN=" + type letter + ":" + value, or + "N" for null;
// doubles in hexadecimal, so that they come back exactly. The checksum
// (64-bit FNV-1a of every byte before the FIM line) finds a damaged or cut
// file; it is not a seal against a deliberate edit, which the undo checks
// against what a run can write (UndoRun.h).
//
// The file is written as the run goes (UndoFileWriter) under a temporary
// name, and renamed into place when it is whole.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Query.h"
#include "platform/Date.h"

namespace platform {
class NewFile;
}

namespace batch {

class UndoFileError : public std::runtime_error {
 public:
  explicit UndoFileError(const std::string& message) : std::runtime_error(message) {}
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

// The value of one column of the current row of `q`. Throws UndoFileError
// for a column type the file does not keep.
ColumnValue columnValue(const db::Field& f);
// Whether two readings of a column hold the same stored value for the
// purposes of a change: equal values, where doubles that print the same
// with 15 significant digits count as equal (37.73 and
// 37.730000000000004, the binary noise of a rounding, are no change).
bool sameValue(const ColumnValue& a, const ColumnValue& b);

enum class ChangeKind { Changed, Made, Removed };

// One table row the run changed while it processed a list row.
struct RowChange {
  ChangeKind kind = ChangeKind::Changed;
  std::string table;  // PRODUTOS, TABELA, CALCULO, N_PROMOCAO
  long long key = 0;
  // Changed: the changed columns' values before and as the run wrote them
  // (the same columns, in the same order). Made: `after` is the whole row.
  // Removed: `before` is the whole row.
  std::vector<ColumnValue> before, after;
};

// The changes made while one list row was processed.
struct RowBlock {
  int number = 0;   // the list row, from 1
  long long code = 0;
  std::vector<RowChange> changes;
};

struct UndoHeader {
  std::string store;
  std::string database;
  platform::DateTime when;
};

// Writes an undo file as the run goes. The constructor creates the
// temporary file beside `file` (platform::NewFile); add() writes one block;
// finish() ends the file and renames it into place. Ended without
// finish() (an exception), the temporary file is removed. Every failure
// throws platform::FileWriteError with the file and the reason.
class UndoFileWriter {
 public:
  UndoFileWriter(const std::string& file, const UndoHeader& header);
  ~UndoFileWriter();
  UndoFileWriter(const UndoFileWriter&) = delete;
  UndoFileWriter& operator=(const UndoFileWriter&) = delete;

  void add(const RowBlock& block);
  void finish();
  const std::string& file() const { return file_; }
  std::size_t blocks() const { return blocks_; }

 private:
  void line(const std::string& text);

  std::string file_;
  std::unique_ptr<platform::NewFile> out_;
  std::uint64_t checksum_;
  std::size_t lines_ = 0, blocks_ = 0;
};

// Reads an undo file. The constructor reads it through once and refuses,
// with UndoFileError naming the file and the line, a file that is not a
// whole undo file (foreign, cut, damaged: wrong checksum, unknown table);
// it keeps only where each block begins, so a long file is not held in
// memory. block(i) reads block i again.
class UndoFileReader {
 public:
  explicit UndoFileReader(const std::filesystem::path& file);
  const UndoHeader& header() const { return header_; }
  std::size_t blockCount() const { return offsets_.size(); }
  RowBlock block(std::size_t i);
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::ifstream in_;
  UndoHeader header_;
  std::vector<std::pair<std::streamoff, int>> offsets_;  // start of each block, its line number
};

// A new file name for the undo file of a run at `store`, in the list folder:
// "Desfazer-LOJA-aaaammdd-hhmmss.txt" (a suffix "-2", "-3" ... when taken).
std::string newUndoFileName(const std::string& store);

}  // namespace batch
