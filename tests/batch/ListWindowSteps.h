#pragma once
// A person in the batch list window (TFrmLote), for the steps the main
// window driver (support/MainWindow.h) runs in its modal windows.
#include <string>

#include "batch/TFrmLote.h"
#include "support/MainWindow.h"

namespace batchtest {

// Codes typed in the insert box (opened first when it is closed), Enter.
void typeCode(batch::TFrmLote& batchWindow, long long code);
// A person's edit of a grid cell (row from 0).
void editCell(batch::TFrmLote& batchWindow, int row, const std::string& field, const std::string& text);
// The processed rows of a list window as text per field name.
std::string cell(batch::TFrmLote& batchWindow, int row, const std::string& field);

}  // namespace batchtest
