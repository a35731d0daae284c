// prelvanto sheet: a what-if calculation sheet, the plug-in opened as the
// host opens it and driven through the headless front end as the script
// runner drives it. Nothing is saved.
#include "cli/SheetCommand.h"

#include <charconv>
#include <ostream>
#include <stdexcept>

#include "cli/Commands.h"
#include "cli/PluginSession.h"
#include "pricing/StoreRules.h"

namespace cli {

namespace {

long long parseCode(const std::string& text) {
  long long code = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), code);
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
    if (!pricing::ruleSetNameOf(a.request.store)) throw std::invalid_argument("unknown store '" + a.request.store + "'");
  }
  pricing::validate(a.request);
  return a;
}

int runSheet(workspace::TFormPrincipal& window, const SheetArguments& arguments, ui::ScriptedDialogs& dialogs,
             std::ostream& out) {
  if (!arguments.allStores) {
    const pricing::WhatIfSheet sheet = pricing::runWhatIf(window, arguments.request, dialogs);
    out << pricing::toJson(sheet) << '\n';
    return sheet.found ? 0 : 1;
  }
  const std::vector<pricing::WhatIfSheet> sheets = pricing::runWhatIfAtEveryStore(window, arguments.request, dialogs);
  bool allFound = true;
  for (const auto& sheet : sheets) allFound = allFound && sheet.found;
  if (arguments.json) {
    out << '[';
    for (std::size_t i = 0; i < sheets.size(); ++i) out << (i ? ",\n" : "") << pricing::toJson(sheets[i]);
    out << "]\n";
  } else {
    std::string product;
    for (const auto& sheet : sheets)
      if (sheet.found && product.empty()) product = sheet.product;
    out << arguments.request.code << "  " << product << '\n' << pricing::sideBySide(sheets);
  }
  return allFound ? 0 : 1;
}

int sheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SheetArguments sheet;
  try {
    sheet = parseSheetArguments(args);
  } catch (const std::invalid_argument& e) {
    err << "prelvanto sheet: " << e.what() << "\n" << sheetUsage();
    return 2;
  }
  PluginSession session(sheet.user);
  if (!session.configured(err)) return 2;
  // The boxes go into the sheet; one without a reply is answered as closed.
  session.frontEnd().scripted().setLenient(true);
  if (!session.open() || !session.window()) {
    err << "prelvanto sheet: the plug-in's window did not open\n";
    return 1;
  }
  const int code = runSheet(*session.window(), sheet, session.frontEnd().scripted(), out);
  if (code != 0) err << "prelvanto sheet: product " << sheet.request.code << " not found at every store\n";
  return code;
}

}  // namespace cli
