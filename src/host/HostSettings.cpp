#include "host/HostSettings.h"

#include "platform/IniFile.h"
#include "stores/StoreRegistry.h"

namespace host {

HostOptions parseOptions(const std::vector<std::string>& args) {
  HostOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that begins with dashes, and advances i so
    // that the loop does not read it again as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError("missing value after " + a);
      return args[++i];
    };
    // An option given twice keeps its last value. The password branch must come before the final
    // else, whose message repeats the whole argument and would print the password in
    // "--password=...".
    if (a == "--list") o.list = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--plugins") o.pluginFolder = value();
    else if (a == "--database") o.database = value();
    else if (a == "--user") o.user = value();
    else if (a == "--open") o.open = value();
    else if (a == "--screenshot") o.screenshot = value();
    else if (a == "--password" || a.rfind("--password=", 0) == 0)
      throw UsageError("the password is never an argument: set VOQ_PASSWORD or type it in the login dialog");
    else throw UsageError("unknown option " + a);
  }
  return o;
}

std::string usageText() {
  return "Usage: voq-host [options]\n"
         "A stand-in for the VOQ ERP host: loads the plug-ins of its folder, lists them\n"
         "by category in its menu and opens them.\n"
         "\n"
         "  --list              print one line per plug-in found (file, category,\n"
         "                      description, category icon, select icon) and exit\n"
         "  --plugins DIR       the plug-ins folder (default: beside the executable)\n"
         "  --database PATH     the main database (default: voqhost.ini [Host] Database,\n"
         "                      else dbconfig.ini [DB] BRAVON, beside the executable)\n"
         "  --user NAME         scripted start as NAME, without the login dialog; the\n"
         "                      password is read from the environment variable VOQ_PASSWORD\n"
         "  --open PLUGIN       open the plug-in with this description at start\n"
         "  --screenshot FILE   with --open: save a PNG of the plug-in's window, print\n"
         "                      the file's path and exit\n"
         "  --help              this text\n"
         "\n"
         "Without a display (no DISPLAY or WAYLAND_DISPLAY) the host runs on Qt's offscreen\n"
         "platform on a 1280x800 screen, opens the first plug-in as the demo user, saves a\n"
         "screenshot and exits.\n";
}

std::string mainDatabasePath(const HostOptions& options, const std::string& hostFolder) {
  if (options.database) return *options.database;
  const std::string own = platform::IniFile(hostFolder + "voqhost.ini").readString("Host", "Database", "");
  if (!own.empty()) return own;
  return platform::IniFile(hostFolder + "dbconfig.ini").readString("DB", std::string(stores::kStores[stores::kMainStore].iniKey), "");
}

}  // namespace host
