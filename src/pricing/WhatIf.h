#pragma once
// What-if sheets: a product loaded at a store as a person would load it,
// the given fields typed in order, and every field of the calculation read
// back, with the boxes the window showed meanwhile. Nothing is saved: only
// fields of the calculation can be set, and none of their handlers writes to
// the database.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Dialogs.h"

namespace ui {
class ScriptedDialogs;
}

namespace workspace {
class TFormPrincipal;
}

namespace pricing {

struct WhatIfRequest {
  std::string store;
  long long code = 0;
  // FIELD=TEXT, in the order given; VlCalculado2 is typed last wherever it
  // stands, so that leaving it derives the price levels.
  std::vector<std::pair<std::string, std::string>> sets;
  // Replies to the boxes, in order ("yes", "no", "ok", "sim", "não" ...);
  // a box with only an OK button needs none.
  std::vector<std::string> answers;
  // A wanted margin in percent: after the sets, the 30-day price that gives
  // it is searched and derived as the window's "Margem desejada" does.
  std::optional<double> targetMargin;
};

struct ShownBox {
  std::string text, caption, answer;
};

struct WhatIfSheet {
  std::string store;
  long long code = 0;
  bool found = false;   // the product loaded
  std::string product;  // the caption of lblProduto; empty when not found
  // Why the store's own database could not be read (the client's message of
  // the failed connection, or that the window's connection is not on the
  // store's database); "" when it was read. With an error the sheet is not
  // found and its fields are empty: no column shows another store's data.
  std::string error;
  std::string ruleSet;  // "CalcularEstroval" ...; empty for an unknown store
  // Every field of the calculation with the text it shows, in sheet order.
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<ShownBox> boxes;
  // With a wanted margin: "found", "no product", "no purchase", "unreachable"
  // or "price locked"; empty without one.
  std::string marginOutcome;

  const std::string& field(const std::string& name) const;  // "" when absent
};

// The fields a --set may name: the purchase inputs, the editable rates and
// the six prices.
const std::vector<std::string>& settableFields();
// The fields of a sheet, in order.
const std::vector<std::string>& sheetFields();

// Throws std::invalid_argument for a field that is not settable or a reply
// that is not one of the known words, before anything is done.
void validate(const WhatIfRequest& request);

// Drives the window as a person would: the store picked in eLojas (when it
// is not already), the code typed into eCodigo and Enter pressed, each set
// done as the script runner's set (focus, the text replaced, Tab), and the
// sheet read. `dialogs` are the scripted dialogs of the headless front end
// the window shows its boxes through: request.answers are queued there
// (what is left of them is dropped at the end) and the boxes shown meanwhile
// go into the sheet. Each action is one event (ui::runEvent): an error goes
// to the installed error handler, and the sheet is read as far as it got.
WhatIfSheet runWhatIf(workspace::TFormPrincipal& w, const WhatIfRequest& request, ui::ScriptedDialogs& dialogs);

// runWhatIf at each of the thirteen stores in registry order
// (stores/StoreRegistry.h), each picked in the window and so loaded from its
// own database; request.store is ignored.
std::vector<WhatIfSheet> runWhatIfAtEveryStore(workspace::TFormPrincipal& w, const WhatIfRequest& request,
                                               ui::ScriptedDialogs& dialogs);

// The sheet as one JSON object:
// {"store":..,"code":..,"found":true,"product":..,"ruleSet":..,"fields":{"eNF":"100,00",..},
//  "dialogs":[{"text":..,"caption":..,"answer":..}]}
// With a wanted margin, also "targetMargin":{"target":20,"outcome":"found"}.
std::string toJson(const WhatIfSheet& sheet);

// The figures of the side-by-side table, in order: factory value, each
// sale-side rate and amount, output cost, branch value, margin, the six
// prices; each a field of the sheet and the label of its row.
struct SideBySideRow {
  const char* field;
  const char* label;
};
const std::vector<SideBySideRow>& sideBySideRows();

// One row per figure of sideBySideRows(), one column per sheet; a last row
// "Erro" with the first line of each error when a store could not be read.
std::string sideBySide(const std::vector<WhatIfSheet>& sheets);

// A reply word as a button: "yes"/"sim", "no"/"não", "ok", "cancel"
// (any case); throws std::invalid_argument for any other word.
ui::MsgButton replyButton(const std::string& reply);

}  // namespace pricing
