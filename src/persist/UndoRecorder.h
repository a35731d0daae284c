#pragma once
// Keeps, while a run goes, what each unit of work (a batch list row, a
// save of the main window) changes: just before the work the recorder
// reads the rows the run may write for it (the Produtos, Tabela, Calculo
// and, for a batch run, n_promocao rows of the code, of its reference
// product and of that product's table products, and the Tabela rows the
// save run's purge deletes wherever they are), and just after it reads
// them again; what differs goes to the sink as the work's block. A
// Produtos column the run does not write (a name, the stock) is never
// taken for the run's, even when someone else changed it meanwhile.
//
// The reads run on a connection of the recorder's own to the store's
// database, so the window's switching of its connection (rights, the main
// store's prices) cannot point them elsewhere. Made beside the window's
// connection, it is on the window's attachment (db::Database::connectBeside:
// one embedded attachment per database in a process), in a transaction of
// its own.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "persist/UndoChanges.h"

namespace persist {

// Which run is recorded: a save run writes no n_promocao row; a batch run
// that saves no calculation (price-setting or flags only) writes no Calculo
// row, purges no Tabela row and writes the listed code's rows only.
enum class RecordedRun { Batch, BatchWithoutSave, Save };

class UndoRecorder {
 public:
  // Connects; throws db::DbError.
  UndoRecorder(const std::string& database, const std::vector<std::string>& params, UndoSink& out,
               RecordedRun run = RecordedRun::Batch);
  // On the attachment `window` is connected on now, used on the same thread.
  UndoRecorder(const db::Database& window, UndoSink& out, RecordedRun run = RecordedRun::Batch);
  UndoRecorder(const UndoRecorder&) = delete;
  UndoRecorder& operator=(const UndoRecorder&) = delete;

  // Reads the rows the unit of work may write and hands them to the sink
  // (UndoSink::begin), which has them on disk when this returns. Throws
  // db::DbError and what the sink throws (platform::FileWriteError): the
  // work must then not run.
  void beforeRow(int number, long long code);
  // Hands the row's block (what it changed, maybe nothing) to the sink.
  // Throws db::DbError and what the sink throws.
  void afterRow();

 private:
  using RowKey = std::pair<int, long long>;  // index in kUndoTables, key
  using Snapshot = std::map<RowKey, std::vector<ColumnValue>>;
  UndoRecorder(UndoSink& out, RecordedRun run);
  void prepare(RecordedRun run);
  // Reads the rows of table `t` whose key is one of `keys` into `s`; with
  // `purged` set, the first read also takes the Tabela rows the purge
  // deletes and adds their keys to it.
  void readByKeys(std::size_t t, const std::vector<long long>& keys, Snapshot& s,
                  std::vector<long long>* purged = nullptr);
  Snapshot read(const std::vector<long long>& keys, const std::vector<long long>& purged);

  UndoSink& out_;
  db::Database db_;
  db::Transaction tra_{db_};
  db::Query productRows_{tra_}, tableWithPurged_{tra_};
  bool purges_;  // the run's work may purge Tabela rows wherever they are
  // One read per table of kUndoTables; null for a table the run does not write.
  std::vector<std::unique_ptr<db::Query>> byKey_;
  int number_ = 0;
  long long code_ = 0;
  std::vector<long long> keys_, purgedKeys_;
  Snapshot before_;
};

}  // namespace persist
