// prelvanto script: the plug-in opened as the host opens it, driven by a
// script of a person's actions.
#include <fstream>
#include <iostream>

#include "cli/Commands.h"
#include "cli/PluginSession.h"
#include "cli/ScriptRunner.h"

namespace cli {

int scriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs a = parseArgs(args, {"user"}, {});
  if (!a.error.empty() || a.positional.size() > 1) {
    err << "prelvanto script: " << (a.error.empty() ? "more than one script file" : a.error) << "\n";
    return 2;
  }
  // No file and "-" both mean standard input, so fileStream stays closed for them.
  const std::string file = a.positional.empty() ? "-" : a.positional[0];
  std::ifstream fileStream;
  if (file != "-") {
    fileStream.open(file);
    if (!fileStream) {
      err << "prelvanto script: cannot read " << file << "\n";
      return 2;
    }
  }
  std::istream& script = file == "-" ? std::cin : fileStream;

  PluginSession session(a.value("user", "DEMO"));
  if (!session.configured(err)) return 2;
  // Made before open(), so that dialogs and errors of the opening are caught, and after session,
  // so that it is destroyed first and can still remove its hooks from the session's front end.
  ScriptRunner runner(session.frontEnd(), out, err);
  if (session.open()) {
    // Takes up errors of the opening now; otherwise they would be blamed on the first script line.
    runner.checkReportedErrors("while the plug-in opened");
    runner.run(script);
  } else {
    runner.fail("the plug-in's window did not open");
  }
  return runner.exitCode();
}

}  // namespace cli
