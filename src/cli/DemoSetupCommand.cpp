// prelvanto demo-setup: the demo databases and "dbconfig.ini".
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <ostream>

#include "cli/Commands.h"
#include "db/Database.h"
#include "platform/Paths.h"
#include "schema/DemoSetup.h"

namespace cli {

namespace {

std::filesystem::path defaultDataFolder() {
  if (const char* env = std::getenv("PRELVANTO_DATA"); env && *env) return env;
  const std::filesystem::path bin = platform::executableFolder();
  return (bin / ".." / "demo-data").lexically_normal();
}

}  // namespace

int demoSetupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs a = parseArgs(args, {"data"}, {"reset"});
  if (!a.error.empty() || !a.positional.empty()) {
    err << "prelvanto demo-setup: " << (a.error.empty() ? "unexpected argument " + a.positional[0] : a.error)
        << "\n";
    return 2;
  }
  const std::filesystem::path data =
      a.values.count("data") ? std::filesystem::absolute(a.value("data")) : defaultDataFolder();
  schema::DemoOptions options;
  options.reset = a.has("reset");
  try {
    const schema::DemoReport report =
        schema::DemoSetup::createDemo(data, platform::executableFolder(), options);
    for (const auto& p : report.created) out << "created " << p.string() << "\n";
    for (const auto& p : report.kept) out << "kept " << p.string() << "\n";
    if (!report.dbconfig.empty()) out << "wrote " << report.dbconfig.string() << "\n";
    db::Database::closeAllKept();
    return 0;
  } catch (const std::exception& e) {
    db::Database::closeAllKept();
    err << "prelvanto demo-setup: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace cli
