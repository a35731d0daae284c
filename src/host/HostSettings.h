#pragma once
// What the stand-in host is told at start: its command line and its
// settings file.
//
//   voq-host [--plugins DIR] [--database PATH] [--user NAME]
//            [--open PLUGIN] [--screenshot FILE] [--list] [--help]
//
// The password never comes from the command line or a file: the login
// dialog asks for it, or, for scripted starts (--user), the environment
// variable VOQ_PASSWORD holds it.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HostOptions {
  bool list = false;
  bool help = false;
  std::string pluginFolder;             // empty: beside the executable
  std::optional<std::string> database;  // the main database path, over the settings
  std::optional<std::string> user;      // a scripted start: no login dialog
  std::optional<std::string> open;      // the description of a plug-in to open at start
  std::optional<std::string> screenshot;  // a PNG of the opened plug-in's window, then exit
};

// Reads the command line (without the program name). Throws UsageError on
// an unknown option, a missing value, or a password given as an argument.
HostOptions parseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string usageText();

// The main database path: --database when given; else the key "Database"
// of section "Host" in "voqhost.ini" in the host's folder; else the main
// store's path in "dbconfig.ini" there (section DB, key BRAVON). Empty when
// none of them names one.
std::string mainDatabasePath(const HostOptions& options, const std::string& hostFolder);

}  // namespace host
