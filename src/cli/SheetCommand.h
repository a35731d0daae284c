#pragma once
// The command line's what-if sheet:
//
//   prelvanto sheet --store STORE --code CODE [--set FIELD=TEXT]... [--answer REPLY]... [--user USER]
//   prelvanto sheet --all-stores --code CODE [--set FIELD=TEXT]... [--answer REPLY]... [--json] [--user USER]
//
// loads the product at the store as a person would, types each --set in
// order (VlCalculado2 last, so that leaving it derives the price levels)
// and prints the sheet as JSON: every field of the calculation with its
// shown text, and the boxes shown with the answers given. --all-stores does
// the same at each of the thirteen stores in registry order, each picked in
// the window (so loaded from its own database), and prints one table with a
// column per store; with --json, a JSON array of the thirteen sheets
// instead. Nothing is saved. The sheets themselves are pricing/WhatIf.h's.
#include <iosfwd>
#include <string>
#include <vector>

#include "pricing/WhatIf.h"

namespace workspace {
class TFormPrincipal;
}

namespace cli {

struct SheetArguments {
  pricing::WhatIfRequest request;  // store empty with allStores
  bool allStores = false;
  bool json = false;
  std::string user = "DEMO";  // --user: the database user the window opens with
};

// The arguments after "sheet". Throws std::invalid_argument with a message
// for the user (unknown option, missing value, a code that is not a whole
// number above 0, no store, an unknown store, a field that cannot be set).
SheetArguments parseSheetArguments(const std::vector<std::string>& args);

// Usage lines of the command.
const char* sheetUsage();

// Runs the sheet on an open main window (connected as the host connects it)
// whose boxes go to `dialogs`, and prints it to `out`. Returns the exit
// code: 0, or 1 when the product was not found at a store or a store's
// database could not be read (the sheet is printed all the same: that
// store's column empty with the error, "found": false and "error" in JSON;
// a line per such store goes to `err` when given).
int runSheet(workspace::TFormPrincipal& window, const SheetArguments& arguments, ui::ScriptedDialogs& dialogs,
             std::ostream& out, std::ostream* err = nullptr);

}  // namespace cli
