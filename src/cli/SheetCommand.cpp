// prelvanto sheet: a what-if calculation sheet, the plug-in opened as the
// host opens it and driven through the headless front end as the script
// runner drives it. Nothing is saved.
#include "cli/SheetCommand.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <stdexcept>

#include "cli/Commands.h"
#include "cli/PluginSession.h"
#include "pricing/StoreRules.h"

namespace cli {

namespace {

// from_chars takes no leading blank or plus sign and reports a number too large for long long in
// res.ec. The pointer test refuses leftovers: "123x" stops at the x and throws, as do "", "0" and
// "-5".
long long parseCode(const std::string& text) {
  long long code = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), code);
  if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() || code <= 0)
    throw std::invalid_argument("--code needs a product code, a whole number above 0: '" + text + "'");
  return code;
}

// A margin in percent: digits with an optional decimal comma or point.
double parseMargin(const std::string& text) {
  std::string t = text;
  // from_chars knows the decimal point alone, so 12,5 becomes 12.5. A second separator, as in
  // 1,2,3, ends the number early and fails the pointer test below.
  std::replace(t.begin(), t.end(), ',', '.');
  double value = 0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), value);
  // The bounds are negated comparisons so that NaN, for which both comparisons are false, is
  // refused along with the values out of range.
  if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size() || !(value < 100) || !(value > -1000))
    throw std::invalid_argument("--margin needs a margin in percent below 100, such as 20 or 12,5: '" + text + "'");
  return value;
}

// A sheet with a wanted margin found its price (one without needs none).
bool marginFound(const pricing::WhatIfSheet& sheet) {
  return sheet.marginOutcome.empty() || sheet.marginOutcome == "found";
}

}  // namespace

const char* sheetUsage() {
  return "usage: prelvanto sheet --store STORE --code CODE [--set FIELD=TEXT]... [--margin M] [--answer REPLY]...\n"
         "                       [--user USER]\n"
         "       prelvanto sheet --all-stores --code CODE [--set FIELD=TEXT]... [--margin M] [--answer REPLY]...\n"
         "                       [--json] [--user USER]\n"
         "  --margin M   after the sets, the smallest 30-day price whose margin is at least M %\n";
}

SheetArguments parseSheetArguments(const std::vector<std::string>& args) {
  SheetArguments a;
  bool haveCode = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    // Steps i onto the option's value, so that the loop does not read it as an option next. The
    // value is taken whatever it looks like, which lets --margin -5 through.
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
      // Splits at the first equals sign, so the text may hold more of them: A=b=c sets A to "b=c",
      // and A= sets it to an empty text. The sets keep the order of the command line.
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) throw std::invalid_argument("--set needs FIELD=TEXT: '" + v + "'");
      a.request.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (opt == "--margin") {
      a.request.targetMargin = parseMargin(value());
    } else if (opt == "--answer") {
      a.request.answers.push_back(value());
    } else if (opt == "--all-stores") {
      a.allStores = true;
    } else if (opt == "--user") {
      a.user = value();
    } else if (opt == "--json") {
      // Changes the output with --all-stores alone; runSheet prints a single store as JSON either
      // way.
      a.json = true;
    } else {
      throw std::invalid_argument("unknown option '" + opt + "'");
    }
  }
  // The checks that need the whole command line wait for the end of the loop, so the options may
  // come in any order.
  if (!haveCode) throw std::invalid_argument("--code is missing");
  if (a.allStores && !a.request.store.empty())
    throw std::invalid_argument("--store and --all-stores exclude each other");
  if (!a.allStores) {
    // An empty store name means none was given, so --store "" ends here too.
    if (a.request.store.empty()) throw std::invalid_argument("--store or --all-stores is missing");
    if (!pricing::ruleSetNameOf(a.request.store)) throw std::invalid_argument("unknown store '" + a.request.store + "'");
  }
  pricing::validate(a.request);
  return a;
}

int runSheet(workspace::TFormPrincipal& window, const SheetArguments& arguments, ui::ScriptedDialogs& dialogs,
             std::ostream& out, std::ostream* err) {
  const auto tellError = [&](const pricing::WhatIfSheet& sheet) {
    // Prints the first line of the error alone, to keep one line per store. Without a line break
    // find returns npos and substr keeps the whole text.
    if (err && !sheet.error.empty())
      *err << "prelvanto sheet: " << sheet.store << ": " << sheet.error.substr(0, sheet.error.find('\n')) << "\n";
  };
  if (!arguments.allStores) {
    const pricing::WhatIfSheet sheet = pricing::runWhatIf(window, arguments.request, dialogs);
    out << pricing::toJson(sheet) << '\n';
    tellError(sheet);
    return sheet.found && marginFound(sheet) ? 0 : 1;
  }
  const std::vector<pricing::WhatIfSheet> sheets = pricing::runWhatIfAtEveryStore(window, arguments.request, dialogs);
  bool allFound = true;
  for (const auto& sheet : sheets) {
    // Once a store has failed, the && skips the remaining tests, but tellError still runs for each
    // sheet, so every store's error is told.
    allFound = allFound && sheet.found && marginFound(sheet);
    tellError(sheet);
  }
  if (arguments.json) {
    out << '[';
    for (std::size_t i = 0; i < sheets.size(); ++i) out << (i ? ",\n" : "") << pricing::toJson(sheets[i]);
    out << "]\n";
  } else {
    std::string product;
    // Takes the name from the first sheet that has one, since a store that failed has none to
    // offer; it stays empty when no store found the product.
    for (const auto& sheet : sheets)
      if (sheet.found && product.empty()) product = sheet.product;
    out << arguments.request.code << "  " << product << '\n' << pricing::sideBySide(sheets);
  }
  return allFound ? 0 : 1;
}

int sheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SheetArguments sheet;
  try {
    // Parsed before the session is created, so a bad command line ends with the usage and exit
    // code 2 without opening anything.
    sheet = parseSheetArguments(args);
  } catch (const std::invalid_argument& e) {
    err << "prelvanto sheet: " << e.what() << "\n" << sheetUsage();
    return 2;
  }
  PluginSession session(sheet.user);
  if (!session.configured(err)) return 2;
  // The boxes go into the sheet; one without a reply is answered as closed.
  session.frontEnd().scripted().setLenient(true);
  // The replies become lenient before this call because opening the window may already show boxes.
  // A failure here gives exit code 1, as a missing product does, while 2 is kept for arguments and
  // configuration.
  if (!session.open() || !session.window()) {
    err << "prelvanto sheet: the plug-in's window did not open\n";
    return 1;
  }
  const int code = runSheet(*session.window(), sheet, session.frontEnd().scripted(), out, &err);
  if (code != 0) {
    err << "prelvanto sheet: product " << sheet.request.code << " not found at every store";
    if (sheet.request.targetMargin) err << ", or no 30-day price gives the margin";
    err << "\n";
  }
  return code;
}

}  // namespace cli
