#pragma once
// The undo file of a batch run: for every product the run is about to
// change, its rows as they were before the run, and putting them back.
//
// What a run may change, and so what is kept: for each listed code, the
// Produtos rows of its reference product and of every product that refers
// to it (the save run re-prices the table products), and for those codes
// their Tabela rows, Calculo records and n_promocao rows; and the Tabela
// rows of the promotions '90000' and 'NULO' (the save run purges them
// everywhere). Every column is kept, nulls included, doubles exactly.
//
// Putting back, in one transaction (all or nothing): each kept Produtos row
// gets every kept column back (products are never made or removed by a
// run); for Tabela, Calculo and n_promocao every row of a kept key is
// deleted and the kept rows are inserted again, so rows the run made go and
// rows it deleted come back. The ERP's trigger on Calculo logs the
// re-inserted records in LOG_CALCULO, as it logs every write.
//
// The file is UTF-8 text, one line per item, tab-separated, values escaped
// (\\ \t \n \r); it ends with a line "FIM". Reading refuses, with a clear
// message, a file that is not one (foreign, truncated, damaged) and any
// table or column that is not of these tables in the database at hand, so
// nothing from the file goes into a statement but checked names and bound
// values.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Query.h"
#include "platform/Date.h"

namespace db {
class Database;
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
  friend bool operator==(const ColumnValue&, const ColumnValue&) = default;
  // For messages and the dry run's report: "12.5", "texto", "null".
  std::string text() const;
};

struct KeptRow {
  long long key = 0;
  std::vector<ColumnValue> columns;
};

// The kept rows of one table.
struct KeptTable {
  std::string table;  // PRODUTOS, TABELA, CALCULO, N_PROMOCAO
  std::string key;   // CODIGO, CODIGO, CODIGO, PRODUTO
  std::vector<long long> keys;  // every key looked at, with or without a row
  std::vector<KeptRow> rows;
};

struct UndoRecord {
  std::string store;
  std::string database;
  platform::DateTime when;
  std::vector<KeptTable> tables;
};

// Reads, on the connection's database, everything a run over `codes` may
// change (see above). Throws db::DbError.
UndoRecord keepRows(db::Database& database, const std::vector<long long>& codes);
// The same keys read again (the state after a run), for comparing.
UndoRecord readAgain(db::Database& database, const UndoRecord& before);

// Writes the file atomically (temporary file, then renamed). Throws
// UndoFileError with the system's reason.
void writeUndoFile(const std::filesystem::path& file, const UndoRecord& d);
// Throws UndoFileError for a file that is not a complete undo file.
UndoRecord readUndoFile(const std::filesystem::path& file);
// Puts the kept rows back (see above). Throws UndoFileError for a table or
// column the database does not have, db::DbError from the database; either
// way nothing is changed.
void restoreRows(db::Database& database, const UndoRecord& d);

// One value that differs between two readings of the same keys.
struct Change {
  std::string table;
  long long key = 0;
  std::string column;
  std::string before, after;  // ColumnValue::text(); "(sem linha)" for a missing row
};
std::vector<Change> compareRows(const UndoRecord& before, const UndoRecord& after);

// A new file name for the undo file of a run at `store`, in the list folder:
// "Desfazer-LOJA-aaaammdd-hhmmss.txt" (a suffix "-2", "-3" ... when taken).
std::string newUndoFileName(const std::string& store);

}  // namespace batch
