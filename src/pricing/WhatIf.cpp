#include "pricing/WhatIf.h"

#include <algorithm>
#include <deque>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "pricing/StoreRules.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// Answers the boxes from the queue and records them; windows are shown
// through the front end that was installed before.
class AnsweringFrontEnd : public ui::FrontEnd, public ui::Dialogs {
 public:
  AnsweringFrontEnd(ui::FrontEnd& inner, const std::vector<std::string>& answers, std::vector<ShownBox>& boxes)
      : inner_(inner), boxes_(boxes) {
    for (const auto& a : answers) answers_.push_back(replyButton(a));
  }

  void show(ui::Form& form, void* owner) override { inner_.show(form, owner); }
  int showModal(ui::Form& form) override { return inner_.showModal(form); }
  void hide(ui::Form& form) override { inner_.hide(form); }
  void forget(ui::Form& form) override { inner_.forget(form); }
  ui::Dialogs& dialogs() override { return *this; }

  ui::MsgButton messageBox(const ui::MessageBoxRequest& request) override {
    ui::MsgButton answer = request.defaultButton.value_or(request.buttons.empty() ? ui::MsgButton::Ok
                                                                                  : request.buttons.front());
    if (!answers_.empty()) {
      const ui::MsgButton reply = answers_.front();
      answers_.pop_front();
      if (std::find(request.buttons.begin(), request.buttons.end(), reply) != request.buttons.end()) answer = reply;
    }
    boxes_.push_back({request.text, request.caption, ui::buttonName(answer)});
    return answer;
  }
  std::optional<std::string> inputQuery(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> openFile(const ui::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> saveFile(const ui::FileDialogRequest&) override { return std::nullopt; }
  void beep() override {}
  void setWaitCursor(bool) override {}
  void processMessages() override {}

 private:
  ui::FrontEnd& inner_;
  std::deque<ui::MsgButton> answers_;
  std::vector<ShownBox>& boxes_;
};

// Puts the previous front end back, also when an action throws.
class FrontEndScope {
 public:
  explicit FrontEndScope(ui::FrontEnd* installed) : previous_(&ui::frontEnd()) { ui::setFrontEnd(installed); }
  ~FrontEndScope() { ui::setFrontEnd(previous_); }
  FrontEndScope(const FrontEndScope&) = delete;
  FrontEndScope& operator=(const FrontEndScope&) = delete;

 private:
  ui::FrontEnd* previous_;
};

// A person's click into a control, its text replaced, and Enter.
void typeInto(workspace::TFormPrincipal& w, ui::Control& c, const std::string& text) {
  ui::runEvent([&] { c.setFocus(); });
  ui::runEvent([&] {
    c.selectAll();
    w.typeText(text);
  });
  ui::runEvent([&] { w.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
}

struct Row {
  const char* field;
  const char* label;
};

// The figures of the side-by-side table.
constexpr Row kTableRows[] = {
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

// Display width of UTF-8 text (code points).
std::size_t width(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string pad(const std::string& s, std::size_t w, bool right) {
  const std::size_t n = width(s);
  const std::string fill(n < w ? w - n : 0, ' ');
  return right ? fill + s : s + fill;
}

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

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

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
  const std::string r = lower(reply);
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
  for (const auto& a : request.answers) replyButton(a);
}

WhatIfSheet runWhatIf(workspace::TFormPrincipal& w, const WhatIfRequest& request) {
  validate(request);
  WhatIfSheet sheet;
  sheet.store = request.store;
  sheet.code = request.code;
  const char* rules = ruleSetNameOf(request.store);
  sheet.ruleSet = rules ? rules : "";

  AnsweringFrontEnd answering(ui::frontEnd(), request.answers, sheet.boxes);
  FrontEndScope scope(&answering);

  if (w.eLojas->text() != request.store) ui::runEvent([&] { w.eLojas->selectText(request.store); });
  ui::runEvent([&] { w.eCodigo->setFocus(); });
  typeInto(w, *w.eCodigo, std::to_string(request.code));

  // Leaving the 30-day price derives the other prices: it goes last.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [field, text] : request.sets)
      if ((field == "VlCalculado2") == (pass == 1)) typeInto(w, w.control(field), text);

  sheet.product = w.lblProduto->caption();
  for (const auto& name : sheetFields()) sheet.fields.emplace_back(name, w.control(name).text());
  return sheet;
}

std::string toJson(const WhatIfSheet& sheet) {
  std::ostringstream out;
  out << "{\"store\":";
  jsonString(out, sheet.store);
  out << ",\"code\":" << sheet.code << ",\"product\":";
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
  out << "]}";
  return out.str();
}

std::string sideBySide(const std::vector<WhatIfSheet>& sheets) {
  std::size_t labelWidth = 0;
  for (const auto& r : kTableRows) labelWidth = std::max(labelWidth, width(r.label));
  std::vector<std::size_t> widths;
  for (const auto& s : sheets) {
    std::size_t wdt = width(s.store);
    for (const auto& r : kTableRows) wdt = std::max(wdt, width(s.field(r.field)));
    widths.push_back(wdt);
  }
  std::ostringstream out;
  out << pad("", labelWidth, false);
  for (std::size_t i = 0; i < sheets.size(); ++i) out << "  " << pad(sheets[i].store, widths[i], true);
  out << '\n';
  for (const auto& r : kTableRows) {
    out << pad(r.label, labelWidth, false);
    for (std::size_t i = 0; i < sheets.size(); ++i) out << "  " << pad(sheets[i].field(r.field), widths[i], true);
    out << '\n';
  }
  return out.str();
}

}  // namespace pricing
