/*
 * Keeps the table of subcommands and turns an argument list into a call of one of them.
 * runCommandLine answers the general options itself, looks the first argument up in the table and
 * passes the rest to the entry's function, whose result becomes the exit code. The help text is
 * built from the same table, so what is listed and what can be run cannot drift apart. Subcommands
 * use parseArgs to sort their arguments into values, switches and positionals, and read the result
 * through ParsedArgs; they must look at its error text first.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <ostream>

#include "ProductVersion.h"
#include "cli/BatchCommand.h"

namespace cli {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order of the rows is the order of the help. A new subcommand needs a row with its
// name, usage, details and a function taking the arguments and the two streams.
const std::vector<Command>& commands() {
  static const std::vector<Command> all{
      {"demo-setup", "prelvanto demo-setup [--data DIR] [--reset] [--scale N]",
       "Creates the thirteen store databases and the support database with a small demo\n"
       "catalogue and the demo user DEMO holding every right, and writes \"dbconfig.ini\"\n"
       "beside the executables, naming them. Databases that exist are left alone unless\n"
       "--reset is given.\n"
       "  --data DIR   where the databases go (default: $PRELVANTO_DATA, else the folder\n"
       "               demo-data beside the executables' folder)\n"
       "  --reset      drop and make again the databases that exist\n"
       "  --scale N    a large catalogue for benchmarks: N x 1 000 more products and\n"
       "               N x 10 000 more order lines in every store (1 to 900; at 100\n"
       "               about a quarter of an hour)",
       &demoSetupCommand},
      {"script", "prelvanto script [FILE] [--user USER]",
       "Opens the plug-in as the host does (CallProc on the main store's database of\n"
       "\"dbconfig.ini\", with the user of --user, default DEMO, and the password of the\n"
       "environment variable PRELVANTO_PASSWORD, empty when unset; never an argument),\n"
       "then runs one action per line of FILE (standard input without FILE, or with -)\n"
       "on whichever window is active, modal windows included:\n"
       "  focus NAME          give the control the focus, as a click into it\n"
       "  type NAME TEXT      focus, then each character of TEXT as a key press\n"
       "  set NAME TEXT       focus, replace the text (a list: pick the item; a check\n"
       "                      box: 1 or 0), then Tab\n"
       "  key KEY             Enter, Tab, Shift+Tab, Esc, Backspace, Delete, F1 to F12,\n"
       "                      Up, Down, Left, Right, Home, End, Space, or one character\n"
       "  click NAME          click the control as a person does: the focus to it when\n"
       "                      it takes the focus, then mouse-down, click, mouse-up\n"
       "  select NAME ITEM    pick ITEM in a list or popup menu (a grid: row number)\n"
       "  answer REPLY        queue a reply for the next dialog: yes, no, ok, cancel,\n"
       "                      or a text or file path for prompts and file dialogs\n"
       "  dump [NAME...]      print the active window as one JSON object: its name and\n"
       "                      caption, the focused control, and per control its text or\n"
       "                      caption, items and selected item, checked state, enabled,\n"
       "                      visible and read-only flags (all controls without NAME)\n"
       "  # comment           ignored, as are empty lines\n"
       "Every dialog shown is printed as one JSON line with its caption, text, icon,\n"
       "buttons and the answer given. A box with only an OK button is acknowledged by\n"
       "itself when no reply is queued. A dialog with no fitting reply (answered as if\n"
       "closed), an unknown action or control, an action the control does not allow and\n"
       "an error that reached the plug-in's error handler print a line on standard error\n"
       "and make the exit code 1 at the end.",
       &scriptCommand},
      {"sheet",
       "prelvanto sheet --store STORE --code CODE [--set FIELD=TEXT]... [--margin M] [--answer REPLY]...\n"
       "  [--user USER]\n"
       "  prelvanto sheet --all-stores --code CODE [--set ...]... [--margin M] [--answer ...]... [--json]\n"
       "  [--user USER]",
       "A what-if calculation: opens the plug-in as `script` does, picks the store, loads\n"
       "the product as a person would, types each --set into its field in order (the\n"
       "30-day price VlCalculado2 last, so that leaving it derives the other prices),\n"
       "answers the boxes from the --answer replies and prints the sheet as JSON: every\n"
       "field of the calculation with its shown text, and the boxes shown. Nothing is\n"
       "saved; only the purchase inputs, the editable rates and the six prices can be set.\n"
       "  --all-stores   the same at each of the thirteen stores, each loaded from its own\n"
       "                 database, printed as one table with a column per store (factory\n"
       "                 value, each sale-side rate and amount, output cost, branch value,\n"
       "                 margin, the six prices); with --json a JSON array of the sheets\n"
       "  --margin M     after the sets, the smallest 30-day price whose margin is at least\n"
       "                 M % under the store's rules, searched with the window's own\n"
       "                 calculation and derived as leaving the 30-day price derives it\n"
       "Exit code 1 when the product is not found at a store, or no price gives the margin.",
       &sheetCommand},
      {"batch", kBatchUsage, kBatchDetails, &batchCommand},
  };
  return all;
}

// Goes through the table twice: first the usages together as a short summary, then each usage
// again with its details.
std::string helpText() {
  std::string t =
      "prelvanto: the Prelvanto pricing plug-in on the command line, without a display.\n"
      "\n"
      "Usage:\n";
  // The indent goes before the first line only; a usage of several lines has to indent the others
  // itself.
  for (const Command& c : commands()) t += "  " + std::string(c.usage) + "\n";
  t += "  prelvanto --help\n";
  t += "  prelvanto --version\n";
  for (const Command& c : commands()) {
    t += "\n" + std::string(c.usage) + "\n";
    t += std::string(c.details) + "\n";
  }
  t +=
      "\n"
      "Environment:\n"
      "  PRELVANTO_PASSWORD   the database password of `script`\n"
      "  PRELVANTO_DATA       the default data folder of `demo-setup`\n"
      "  PRELVANTO_DB_SERVER  the database server of the built-in store paths, used for\n"
      "                       keys missing from \"dbconfig.ini\" (empty: the paths as\n"
      "                       they stand)\n"
      "  PRELVANTO_EXE_DIR    the folder taken as the executables' (\"dbconfig.ini\",\n"
      "                       \"VOQError.log\")\n"
      "\n"
      "Exit codes: 0 done, 1 failed (see standard error), 2 wrong usage.\n";
  return t;
}

// Help that was asked for goes to standard output with 0; the same text shown because no argument
// was given goes to standard error with 2, so a script does not take it for a result.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << helpText();
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << helpText();
    return 0;
  }
  if (args[0] == "--version") {
    // PRELVANTO_VERSION has to be a string literal, since it is joined to its neighbours at
    // compile time.
    out << "prelvanto " PRELVANTO_VERSION "\n";
    return 0;
  }
  for (const Command& c : commands()) {
    if (args[0] != c.name) continue;
    // The subcommand's own name is left out, so its parser sees only options and positionals.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Looked for before the subcommand parses anything, so --help wins wherever it stands: "batch
    // --list x --help" prints the help and runs nothing.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      out << c.usage << "\n" << c.details << "\n";
      return 0;
    }
    return c.run(rest, out, err);
  }
  err << "prelvanto: unknown command '" << args[0] << "' (see prelvanto --help)\n";
  return 2;
}

// True for an option with a value as well as for a switch. An empty value still counts as given:
// after "--store=" has("store") is true.
bool ParsedArgs::has(const std::string& name) const {
  return values.count(name) || std::find(switches.begin(), switches.end(), name) != switches.end();
}

// The fallback is used only when the option is absent. "--user=" gives an empty text and not the
// default user.
std::string ParsedArgs::value(const std::string& name, const std::string& fallback) const {
  auto it = values.find(name);
  return it == values.end() ? fallback : it->second;
}

// Stops at the first error and returns what was read so far with the error text set, so the other
// members mean something only when error is empty. The two lists say which names take a value and
// which stand alone.
ParsedArgs parseArgs(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
                     const std::vector<std::string>& switches) {
  ParsedArgs r;
  auto known = [](const std::vector<std::string>& list, const std::string& n) {
    return std::find(list.begin(), list.end(), n) != list.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Anything not starting with two dashes is positional, a single "-" included. A bare "--" gets
    // past this test with an empty name and ends as an unknown option.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      r.positional.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    // Splits at the first equals sign only, so the value may hold more of them: "--list=a=b.txt"
    // gives the name list and the value a=b.txt.
    const auto eq = name.find('=');
    const bool inlineValue = eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (known(withValue, name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          r.error = "--" + name + " needs a value";
          return r;
        }
        // Takes the next argument whatever it looks like and steps over it. "--store --list x"
        // gives store the value --list and leaves x as a positional.
        value = args[++i];
      }
      // An option given twice keeps its last value.
      r.values[name] = value;
    } else if (known(switches, name) && !inlineValue) {
      r.switches.push_back(name);
    } else {
      // A switch written with a value lands here too: "--dry-run=1" is answered with "unknown
      // option --dry-run".
      r.error = "unknown option --" + name;
      return r;
    }
  }
  return r;
}

}  // namespace cli
