#pragma once
// "Desfazer último cálculo": the undo of the last save made in a main
// window.
//
// Every save run of the window (not the batch run's saves, which its undo
// file keeps) records what it changed: the product rows, calculation
// records and promotion rows of the saved code, its reference product and
// that product's table products, and the promotion rows its purge deleted
// (UndoRecorder.h). The record is kept in memory with the window, for the
// store and the database the save wrote; a new save replaces it, a save
// that fails or a batch run drops it, and so does a successful undo.
//
// The undo puts back, in one transaction, only what the save wrote and only
// where it still stands (UndoRun.h); a value changed since by anyone is
// left and listed in a dialog (TFormConflitos.h). It needs the rights a
// save of the same code needs, read afresh, and runs only while the window
// is on the store and the database of the save: after a switch to another
// store it refuses, keeping the record, until the window is back.
#include <memory>
#include <optional>

#include "persist/UndoChanges.h"
#include "persist/UndoRecorder.h"
#include "workspace/WindowSubsystems.h"

namespace persist {

// What the last save of a window changed.
struct LastSave : workspace::KeptRecord {
  LastSave(UndoHeader header, long long code) : changes(std::move(header), "último cálculo"), code(code) {}
  UndoRecord changes;
  long long code;  // the code the save was made for (eCodigo)
};

// Records one save run of `w`: made before its first write, it drops the
// window's last record and reads the rows the save may write, on the
// database the window's connection is on; finish() after the last write
// reads them again and keeps what changed as the window's last save.
// Throws db::DbError.
class SaveRecording {
 public:
  SaveRecording(workspace::TFormPrincipal& w, long long code);
  void finish();

 private:
  workspace::TFormPrincipal& w_;
  std::unique_ptr<LastSave> record_;
  std::optional<UndoRecorder> recorder_;
};

// The undo, for F11 and btDesfazer. Asks before it writes; every refusal
// says why in a box and writes nothing. A database error is passed on (the
// transaction rolled back, nothing put back, the record kept).
void UndoLastCalculation(workspace::TFormPrincipal& w);

}  // namespace persist
