/*
 * Loads a product in the main window as a person would, types a request's texts into its fields
 * and copies what the window then shows into a sheet, which can be written as JSON or, with the
 * sheets of several stores, as a text table. A request is validated before the window is touched;
 * then the replies are queued, the store and code are entered, and the sets and margin search run
 * only if no connection error was found. The window and dialogs outlive a run, so each run notes
 * where its boxes begin and drops unused replies.
 */
#include "pricing/WhatIf.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "platform/AsciiCase.h"
#include "platform/Utf8.h"
#include "pricing/StoreRules.h"
#include "pricing/TargetMargin.h"
#include "stores/StoreRegistry.h"
#include "ui/ExceptionHandler.h"
#include "ui/ScriptedDialogs.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// A person's click into a control, then the script's set: the text
// replaced, Tab.
void setLikeTheScript(workspace::TFormPrincipal& w, ui::Control& c, const std::string& text) {
  // Each step is an event of its own, and one that reports failure ends the sequence: no text goes
  // into a control that did not take the focus, and no Tab follows a text that was not set. The
  // Tab makes the window leave the field, which is when values derived from it are worked out.
  if (!ui::runEvent([&] { c.setFocus(); })) return;
  if (!ui::runEvent([&] { c.setText(text); })) return;
  ui::runEvent([&] { w.pressKey(ui::Key::Tab); });
}

// Display width of UTF-8 text (code points).
std::size_t width(const std::string& s) { return platform::utf8Length(s); }

// Fills with spaces up to w code points, on the left when right is true: "IPI" at width 5 becomes
// "  IPI". A text already as wide as w comes back whole, never cut; the n < w test also keeps the
// unsigned subtraction from wrapping.
std::string pad(const std::string& s, std::size_t w, bool right) {
  const std::size_t n = width(s);
  const std::string fill(n < w ? w - n : 0, ' ');
  return right ? fill + s : s + fill;
}

// Writes s as a quoted JSON string. The loop variable is unsigned so that the bytes of a UTF-8
// sequence, all 0x80 or above, do not compare as negative and fall under the control character
// test; they pass through unchanged.
void jsonString(std::ostringstream& out, const std::string& s) {
  out << '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      case '\t': out << "\\t"; break;
      default:
        if (c < 0x20)
          out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << static_cast<int>(c) << std::dec;
        else
          out << static_cast<char>(c);
    }
  }
  out << '"';
}

// The store's own database is the one the window's connection is on, and
// it answered: else why not. A failed switch leaves the connection off the
// store's database, or back on another one after the error box.
std::string storeDatabaseError(const workspace::TFormPrincipal& w, const std::string& store,
                               const ui::ScriptedDialogs& dialogs, std::size_t shownBefore) {
  const int index = stores::storeIndex(store);
  // A store that is not in the registry has no path to compare with, so it yields no error here.
  if (index < 0) return {};
  const std::string& path = workspace::state().storePaths[static_cast<std::size_t>(index)];
  // Being connected is not enough: the database name must equal the store's path exactly, or the
  // sheet could hold another store's figures.
  if (w.AIBVOQ.connected() && w.AIBVOQ.databaseName() == path) return {};
  // The client's message of the failed connection, as its box showed it.
  const auto& shown = dialogs.shown();
  // Boxes from before this run are passed over, so an old failure is not taken for this one. The
  // first box with a non-empty message wins.
  for (std::size_t i = shownBefore; i < shown.size(); ++i) {
    const std::string& text = shown[i].text;
    // Only the part before the first "\r\r" is kept; without that mark find gives npos and substr
    // returns the whole text.
    const std::string message = text.substr(0, text.find("\r\r"));
    if (!message.empty()) return message;
  }
  return "the window's connection is not on the database of " + store + " (" + path + ")";
}

}  // namespace

const std::vector<SideBySideRow>& sideBySideRows() {
  static const std::vector<SideBySideRow> rows{
      {"eValorFabrica", "Valor de Fábrica"}, {"eIPI_Saida", "IPI %"},        {"vIPI_Saida", "IPI"},
      {"eICMS_Saida", "ICMS %"},             {"vICMS_Saida", "ICMS"},        {"ePIS_Saida", "PIS %"},
      {"vPIS_Saida", "PIS"},                 {"eCofins_Saida", "Cofins %"},  {"vCofins_Saida", "Cofins"},
      {"eIRPJ", "IRPJ %"},                   {"vIRPJ", "IRPJ"},              {"eCSLL", "CSLL %"},
      {"vCSLL", "CSLL"},                     {"eDespesas", "Despesas %"},    {"vDespesas", "Despesas"},
      {"ePREVIDENCIA", "Previdência %"},     {"vPrevidencia", "Previdência"}, {"eCusto", "Custo de Saída"},
      {"eFilial", "Valor Filial"},           {"eLucro", "Lucro %"},          {"VlCalculado1", "A Vista"},
      {"VlCalculado2", "30 dias"},           {"VlCalculado3", "30 60 dias"}, {"VlCalculado4", "30 60 90 dias"},
      {"VlBalcao5", "Balcão I"},             {"VlBalcao6", "Balcão I I"},
  };
  return rows;
}

// Searches in order and returns the first match. The reference points into this sheet, so it must
// not outlive the sheet or a change to fields; for an absent name it refers to a shared empty
// string instead.
const std::string& WhatIfSheet::field(const std::string& name) const {
  static const std::string none;
  for (const auto& [n, text] : fields)
    if (n == name) return text;
  return none;
}

const std::vector<std::string>& settableFields() {
  static const std::vector<std::string> fields{
      "eDolarEntrada", "eDolarEntradaCalculado", "eNF", "ePedido", "eIPI_Entrada", "eSubstituicao",
      "ePIS_Entrada", "eCofins_Entrada", "eFrete", "eICMS_Entrada", "eICMS_Saida", "ePIS_Saida",
      "eCofins_Saida", "VlCalculado1", "VlCalculado2", "VlCalculado3", "VlCalculado4", "VlBalcao5",
      "VlBalcao6"};
  return fields;
}

const std::vector<std::string>& sheetFields() {
  static const std::vector<std::string> fields{
      "eNF",          "ePedido",      "eIPI_Entrada",  "vIPI_Entrada",  "eSubstituicao", "vSubstituicao",
      "ePIS_Entrada", "vPIS_Entrada", "eCofins_Entrada", "vCofins_Entrada", "eFrete",    "vFrete",
      "eICMS_Entrada", "vICMS_Entrada", "eValorFabrica", "eCAT",         "eIPI_Saida",  "vIPI_Saida",
      "eICMS_Saida",  "vICMS_Saida",  "ePIS_Saida",    "vPIS_Saida",    "eCofins_Saida", "vCofins_Saida",
      "eIRPJ",        "vIRPJ",        "eCSLL",         "vCSLL",         "eDespesas",   "vDespesas",
      "ePREVIDENCIA", "vPrevidencia", "eCusto",        "eFilial",       "eLucro",      "VlCalculado1",
      "VlCalculado2", "VlCalculado3", "VlCalculado4",  "VlBalcao5",     "VlBalcao6",   "eDifBalcao1",
      "eDifBalcao2",  "vlAtual1",     "vlAtual2",      "vlAtual3",      "vlAtual4",    "VlAtual5",
      "VlAtual6"};
  return fields;
}

ui::MsgButton replyButton(const std::string& reply) {
  const std::string r = platform::asciiLower(reply);
  if (r == "yes" || r == "sim" || r == "s" || r == "y") return ui::MsgButton::Yes;
  if (r == "no" || r == "não" || r == "nao" || r == "n") return ui::MsgButton::No;
  if (r == "ok") return ui::MsgButton::Ok;
  if (r == "cancel" || r == "cancelar") return ui::MsgButton::Cancel;
  throw std::invalid_argument("unknown reply '" + reply + "' (yes, no, ok or cancel)");
}

void validate(const WhatIfRequest& request) {
  const auto& settable = settableFields();
  for (const auto& [field, text] : request.sets)
    if (std::find(settable.begin(), settable.end(), field) == settable.end())
      throw std::invalid_argument("'" + field + "' is not a field of the calculation that can be set");
  // Called only for its exception; the button is worked out again when the replies are queued.
  for (const auto& a : request.answers) replyButton(a);
}

WhatIfSheet runWhatIf(workspace::TFormPrincipal& w, const WhatIfRequest& request, ui::ScriptedDialogs& dialogs) {
  // Comes first so that a bad field or reply throws while the window and the reply queue are still
  // untouched.
  validate(request);
  WhatIfSheet sheet;
  sheet.store = request.store;
  sheet.code = request.code;
  const char* rules = ruleSetNameOf(request.store);
  sheet.ruleSet = rules ? rules : "";
  // The dialogs keep the boxes of earlier runs too; those from this index on belong to this sheet.
  const std::size_t shownBefore = dialogs.shown().size();
  // Queued before the first event, so that a box raised by the change of store can already take
  // its reply.
  for (const auto& a : request.answers) dialogs.queue(replyButton(a));

  if (w.eLojas->text() != request.store) ui::runEvent([&] { w.eLojas->selectText(request.store); });
  // Into the code field, Esc selects its text, the code replaces it, Enter
  // loads the product.
  ui::runEvent([&] { w.eCodigo->setFocus(); });
  ui::runEvent([&] { w.pressKey(ui::Key::Escape, {}, ui::kEscapeChar); });
  ui::runEvent([&] { w.eCodigo->setFocus(); });
  ui::runEvent([&] { w.typeText(std::to_string(request.code)); });
  ui::runEvent([&] { w.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
  // Read right after Enter, before the sets and the margin search run further handlers on the same
  // process state.
  sheet.found = workspace::state().ProdutoCarregado;
  sheet.error = storeDatabaseError(w, request.store, dialogs, shownBefore);
  // With an error the function returns before any set or margin search. The sheet still lists
  // every name of sheetFields(), with empty texts, so it has the same shape as a good one, and the
  // boxes are kept because they tell what happened.
  if (!sheet.error.empty()) {
    sheet.found = false;
    sheet.fields.clear();
    for (const auto& name : sheetFields()) sheet.fields.emplace_back(name, "");
    const auto& shown = dialogs.shown();
    for (std::size_t i = shownBefore; i < shown.size(); ++i)
      sheet.boxes.push_back({shown[i].text, shown[i].caption, shown[i].answer});
    // A reply left in the queue would otherwise answer a box of the next run, for instance at the
    // next store.
    dialogs.clearReplies();
    return sheet;
  }

  // Leaving the 30-day price derives the other prices: it goes last.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [field, text] : request.sets)
      if ((field == "VlCalculado2") == (pass == 1)) setLikeTheScript(w, w.control(field), text);
  // The margin search starts from the figures the sets left behind. With the sets VlCalculado2 and
  // then eFrete, pass 0 types eFrete, pass 1 types VlCalculado2, and only then is the margin
  // applied.
  if (request.targetMargin) {
    MarginSearch search;
    // This outcome stands if the event fails before applyTargetMargin returns, since the
    // assignment in the lambda is then never reached.
    search.outcome = MarginSearch::Outcome::NoProduct;
    ui::runEvent([&] { search = applyTargetMargin(w, *request.targetMargin); });
    sheet.marginOutcome = outcomeName(search.outcome);
  }

  if (sheet.found) sheet.product = w.lblProduto->caption();
  // Read after all sets and the margin search, so these are the final texts. They are read even
  // when no product was found, and then show whatever the window holds.
  for (const auto& name : sheetFields()) sheet.fields.emplace_back(name, w.control(name).text());
  const auto& shown = dialogs.shown();
  for (std::size_t i = shownBefore; i < shown.size(); ++i)
    sheet.boxes.push_back({shown[i].text, shown[i].caption, shown[i].answer});
  dialogs.clearReplies();
  return sheet;
}

std::vector<WhatIfSheet> runWhatIfAtEveryStore(workspace::TFormPrincipal& w, const WhatIfRequest& request,
                                               ui::ScriptedDialogs& dialogs) {
  std::vector<WhatIfSheet> sheets;
  for (const stores::Store& store : stores::kStores) {
    // Each store gets its own copy of the request, with the same sets, replies and margin. An
    // invalid request throws at the first store, before the window is used. Afterwards the window
    // stays on the last store visited.
    WhatIfRequest atStore = request;
    atStore.store = std::string(store.code);
    sheets.push_back(runWhatIf(w, atStore, dialogs));
  }
  return sheets;
}

// Builds the object by hand in a fixed key order, with every text going through jsonString. The
// error key is written only when there is an error, so its presence alone marks a store that could
// not be read.
std::string toJson(const WhatIfSheet& sheet) {
  std::ostringstream out;
  out << "{\"store\":";
  jsonString(out, sheet.store);
  out << ",\"code\":" << sheet.code << ",\"found\":" << (sheet.found ? "true" : "false");
  if (!sheet.error.empty()) {
    out << ",\"error\":";
    jsonString(out, sheet.error);
  }
  out << ",\"product\":";
  jsonString(out, sheet.product);
  out << ",\"ruleSet\":";
  jsonString(out, sheet.ruleSet);
  out << ",\"fields\":{";
  for (std::size_t i = 0; i < sheet.fields.size(); ++i) {
    if (i) out << ',';
    jsonString(out, sheet.fields[i].first);
    out << ':';
    jsonString(out, sheet.fields[i].second);
  }
  out << "},\"dialogs\":[";
  for (std::size_t i = 0; i < sheet.boxes.size(); ++i) {
    if (i) out << ',';
    out << "{\"text\":";
    jsonString(out, sheet.boxes[i].text);
    out << ",\"caption\":";
    jsonString(out, sheet.boxes[i].caption);
    out << ",\"answer\":";
    jsonString(out, sheet.boxes[i].answer);
    out << '}';
  }
  out << ']';
  if (!sheet.marginOutcome.empty()) {
    out << ",\"targetMargin\":{\"outcome\":";
    jsonString(out, sheet.marginOutcome);
    out << '}';
  }
  out << '}';
  return out.str();
}

// Works in two passes, because the width of a column is known only after all its cells have been
// measured. A column holding "100,00" and "5,00" under a shorter store code is 6 wide, so "5,00"
// gets two spaces of fill after the two that separate columns.
std::string sideBySide(const std::vector<WhatIfSheet>& sheets) {
  std::size_t labelWidth = 0;
  const auto& rows = sideBySideRows();
  for (const auto& r : rows) labelWidth = std::max(labelWidth, width(r.label));
  // A store whose database could not be read shows the first line of the
  // error in its column, in a last row.
  const auto errorLine = [](const WhatIfSheet& s) { return s.error.substr(0, s.error.find('\n')); };
  const bool anyError = std::any_of(sheets.begin(), sheets.end(), [](const WhatIfSheet& s) { return !s.error.empty(); });
  constexpr const char* kErrorLabel = "Erro";
  if (anyError) labelWidth = std::max(labelWidth, width(kErrorLabel));
  std::vector<std::size_t> widths;
  for (const auto& s : sheets) {
    std::size_t wdt = width(s.store);
    for (const auto& r : rows) wdt = std::max(wdt, width(s.field(r.field)));
    // The error line counts as well, so a long message widens its own column instead of pushing
    // the others out of line.
    wdt = std::max(wdt, width(errorLine(s)));
    widths.push_back(wdt);
  }
  std::ostringstream out;
  out << pad("", labelWidth, false);
  for (std::size_t i = 0; i < sheets.size(); ++i) out << "  " << pad(sheets[i].store, widths[i], true);
  out << '\n';
  for (const auto& r : rows) {
    out << pad(r.label, labelWidth, false);
    for (std::size_t i = 0; i < sheets.size(); ++i) out << "  " << pad(sheets[i].field(r.field), widths[i], true);
    out << '\n';
  }
  if (anyError) {
    out << pad(kErrorLabel, labelWidth, false);
    // Stores that were read have an empty error line and get a blank cell here, which keeps the
    // columns aligned.
    for (std::size_t i = 0; i < sheets.size(); ++i) out << "  " << pad(errorLine(sheets[i]), widths[i], true);
    out << '\n';
  }
  return out.str();
}

}  // namespace pricing
