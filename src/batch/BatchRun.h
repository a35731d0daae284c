#pragma once
// The batch run of the main window (Button5Click, "Automático"): the list
// window, then every row calculated and saved through the main window's
// own fields and handlers, priced straight into Produtos, or flagged only,
// and the processed list shown row by row in a second list window.
//
// Besides the run itself:
// - the run leaves an undo file in the list folder with every table row
//   each list row changed, before and after (UndoFile.h, UndoRecorder.h),
//   written as the rows go and put in place when the run ends (an error
//   included);
// - while the rows run, a small window shows the row in progress with
//   "Parar"; "Parar", or Esc in it or in the main window, asks for
//   confirmation and ends the run after the current row, keeping what was
//   written and showing the rows done;
// - the connection is put back on the chosen store's database when the list
//   window closes (the activation of the main window after a dialog leaves
//   it on the host's database).
#include <string>

namespace workspace {
class TFormPrincipal;
}

namespace batch {

// The whole command (Button5Click).
void CalculateInBatch(workspace::TFormPrincipal& w);

// The undo file the last run of the process left ("" when the last run
// wrote nothing or did not start).
const std::string& lastUndoFile();

}  // namespace batch
