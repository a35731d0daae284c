#pragma once
// The batch run of the main window (Button5Click, "Automático"): the list
// window, then every row calculated and saved through the main window's
// own fields and handlers, priced straight into Produtos, or flagged only,
// and the processed list shown row by row in a second list window.
//
// Besides the run itself:
// - the run leaves an undo file in the list folder (UndoFile.h,
//   UndoRecorder.h), made before the first row and grown row by row: the
//   rows a list row may write, as they stood, are on disk before it writes,
//   and its changes after it; a run that stops for any reason (an error, a
//   full disk, the server lost, "Parar", a killed process) keeps the file,
//   and an error's message names it;
// - while the rows run, a small window shows the row in progress with
//   "Parar"; "Parar", or Esc in it or in the main window, asks for
//   confirmation and ends the run after the current row, keeping what was
//   written and showing the rows done;
// - the connection is put back on the chosen store's database when the list
//   window closes (the activation of the main window after a dialog leaves
//   it on the host's database).
#include <cstddef>
#include <string>

namespace workspace {
class TFormPrincipal;
}

namespace batch {

// The whole command (Button5Click).
void CalculateInBatch(workspace::TFormPrincipal& w);

// What the last run of the process did.
struct RunReport {
  std::string undoFile;      // "" when no row was run
  std::size_t rowsEnded = 0;    // list rows run to their end
  std::size_t rowsChanged = 0;  // of them, those that wrote anything
  int rowStarted = 0;        // the last list row begun (from 1)
  bool ended = false;        // every row run, or stopped by "Parar"
};
const RunReport& lastRun();

// The undo file the last run of the process left ("" when it did not start).
const std::string& lastUndoFile();

}  // namespace batch
