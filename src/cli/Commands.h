#pragma once
// The commands of the `prelvanto` command line. Each command is one entry of
// commands(); its function gets the arguments after the command's name and
// returns the exit code (0 done, 1 failed, 2 wrong usage).
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Command {
  std::string_view name;
  std::string_view usage;    // the synopsis line
  std::string_view details;  // what it does, options, environment (a few lines)
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

const std::vector<Command>& commands();

// The whole command line: prelvanto COMMAND ARGS..., prelvanto --help.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string helpText();

// Options of a command: "--name VALUE" or "--name=VALUE" for those that
// take a value, "--name" for switches, the rest positional. `error` tells
// what was wrong (an unknown option, a missing value).
struct ParsedArgs {
  std::map<std::string, std::string> values;
  std::vector<std::string> switches;
  std::vector<std::string> positional;
  std::string error;
  bool has(const std::string& name) const;
  std::string value(const std::string& name, const std::string& fallback = "") const;
};
ParsedArgs parseArgs(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
                     const std::vector<std::string>& switches);

// The commands.
int demoSetupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int scriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int sheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
