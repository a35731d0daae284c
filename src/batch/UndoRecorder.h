#pragma once
// Keeps, while a batch run goes, what each list row changes: just before
// the row is processed the recorder reads the rows the run may write for
// it (the Produtos, Tabela, Calculo and n_promocao rows of the code, of its
// reference product and of that product's table products, and the Tabela
// rows the save run's purge deletes wherever they are), and just after it
// reads them again; what differs goes into the undo file as the row's
// block. A Produtos column the run does not write (a name, the stock) is
// never taken for the run's, even when someone else changed it meanwhile.
//
// The reads run on a connection of the recorder's own to the store's
// database, so the window's switching of its connection (rights, the main
// store's prices) cannot point them elsewhere.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "batch/UndoFile.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace batch {

class UndoRecorder {
 public:
  // Connects; throws db::DbError.
  UndoRecorder(const std::string& database, const std::vector<std::string>& params, UndoFileWriter& out);
  UndoRecorder(const UndoRecorder&) = delete;
  UndoRecorder& operator=(const UndoRecorder&) = delete;

  // Throws db::DbError.
  void beforeRow(int number, long long code);
  // Writes the row's block when it changed anything. Throws db::DbError,
  // platform::FileWriteError.
  void afterRow();

 private:
  using RowKey = std::pair<int, long long>;  // index in kUndoTables, key
  using Snapshot = std::map<RowKey, std::vector<ColumnValue>>;
  Snapshot read(const std::vector<long long>& keys, const std::vector<long long>& purged);
  std::vector<long long> keysOf(long long code);

  UndoFileWriter& out_;
  db::Database db_;
  db::Transaction tra_{db_};
  db::Query reference_{tra_}, codes_{tra_}, purged_{tra_};
  std::vector<std::unique_ptr<db::Query>> byKey_;
  int number_ = 0;
  long long code_ = 0;
  std::vector<long long> keys_, purgedKeys_;
  Snapshot before_;
};

}  // namespace batch
