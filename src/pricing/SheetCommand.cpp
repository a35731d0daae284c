/*
 * Checks a sheet command line and prices the request on the window it is given.
 * parseSheetArguments turns the words into a SheetArguments value and throws std::invalid_argument
 * on a bad one, so runSheet starts from checked input. runSheet calls runWhatIf for one store, or
 * for the thirteen in turn on the same window and dialogs, and writes the sheets to the stream.
 * Its result is 0 when every sheet was found, else 1.
 */
#include "pricing/SheetCommand.h"

#include <charconv>
#include <ostream>
#include <stdexcept>

#include "pricing/StoreRules.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// The thirteen stores in the order of the store list.
const std::vector<std::string>& storeCodes() {
  static const std::vector<std::string> codes{"BRAVON",   "KELDANOR",   "DUNAVERA", "TABRELIO", "ESTROVAL",
                                              "ARVEL",    "ROLDAMIR",   "RD-ESTROVA", "RD-QUIRO", "RDP-1",
                                              "RDQ-1",    "VANTORIL",   "OSTRELA"};
  return codes;
}

long long parseCode(const std::string& text) {
  long long code = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), code);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // pointer is compared too: "12x" yields 12 but stops at the x and is refused.
  if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() || code <= 0)
    throw std::invalid_argument("--code needs a product code, a whole number above 0: '" + text + "'");
  return code;
}

}  // namespace

const char* sheetUsage() {
  return "usage: prelvanto sheet --store STORE --code CODE [--set FIELD=TEXT]... [--answer REPLY]... [--user USER]\n"
         "       prelvanto sheet --all-stores --code CODE [--set FIELD=TEXT]... [--answer REPLY]... [--json]\n"
         "                       [--user USER]\n";
}

SheetArguments parseSheetArguments(const std::vector<std::string>& args) {
  SheetArguments a;
  bool haveCode = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    // Moves i onto the value, so the loop does not read it as an option. The next word is taken
    // whatever it looks like: "--store --json" makes "--json" the store.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(opt + " needs a value");
      return args[++i];
    };
    if (opt == "--store") {
      a.request.store = value();
    } else if (opt == "--code") {
      a.request.code = parseCode(value());
      haveCode = true;
    } else if (opt == "--set") {
      const std::string& v = value();
      // Splits at the first '=' only: "eNF=a=b" sets eNF to "a=b", "eNF=" sets an empty text and
      // "=5" is refused.
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) throw std::invalid_argument("--set needs FIELD=TEXT: '" + v + "'");
      a.request.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (opt == "--answer") {
      a.request.answers.push_back(value());
    } else if (opt == "--all-stores") {
      a.allStores = true;
    } else if (opt == "--user") {
      a.user = value();
    } else if (opt == "--json") {
      a.json = true;
    } else {
      throw std::invalid_argument("unknown option '" + opt + "'");
    }
  }
  if (!haveCode) throw std::invalid_argument("--code is missing");
  if (a.allStores && !a.request.store.empty())
    throw std::invalid_argument("--store and --all-stores exclude each other");
  if (!a.allStores) {
    if (a.request.store.empty()) throw std::invalid_argument("--store or --all-stores is missing");
    if (!ruleSetNameOf(a.request.store)) throw std::invalid_argument("unknown store '" + a.request.store + "'");
  }
  validate(a.request);
  return a;
}

int runSheet(workspace::TFormPrincipal& window, const SheetArguments& arguments, ui::ScriptedDialogs& dialogs,
             std::ostream& out) {
  if (!arguments.allStores) {
    const WhatIfSheet sheet = runWhatIf(window, arguments.request, dialogs);
    out << toJson(sheet) << '\n';
    return sheet.found ? 0 : 1;
  }
  std::vector<WhatIfSheet> sheets;
  bool allFound = true;
  for (const std::string& store : storeCodes()) {
    // A copy for each store, since the shared request has no store under --all-stores.
    WhatIfRequest request = arguments.request;
    request.store = store;
    sheets.push_back(runWhatIf(window, request, dialogs));
    // A store without a sheet does not end the loop; it only turns the exit code to 1.
    allFound = allFound && sheets.back().found;
  }
  if (arguments.json) {
    out << '[';
    for (std::size_t i = 0; i < sheets.size(); ++i) out << (i ? ",\n" : "") << toJson(sheets[i]);
    out << "]\n";
  } else {
    std::string product;
    for (const auto& sheet : sheets)
      if (sheet.found && product.empty()) product = sheet.product;
    out << arguments.request.code << "  " << product << '\n' << sideBySide(sheets);
  }
  return allFound ? 0 : 1;
}

}  // namespace pricing
