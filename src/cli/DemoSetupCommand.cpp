// prelvanto demo-setup: the demo databases and "dbconfig.ini".
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <ostream>

#include "cli/Commands.h"
#include "db/Database.h"
#include "platform/Paths.h"
#include "schema/DemoCatalogueScale.h"
#include "schema/DemoSetup.h"

namespace cli {

namespace {

// PRELVANTO_DATA is used as it stands, and an empty one counts as unset. Otherwise ".." is
// resolved on the text of the path alone, without looking at the disk: /opt/app/bin leads to
// /opt/app/demo-data.
std::filesystem::path defaultDataFolder() {
  if (const char* env = std::getenv("PRELVANTO_DATA"); env && *env) return env;
  const std::filesystem::path bin = platform::executableFolder();
  return (bin / ".." / "demo-data").lexically_normal();
}

}  // namespace

// The arguments are checked in full before createDemo is called, so wrong usage (code 2) leaves
// the databases untouched; an exception from createDemo gives code 1.
int demoSetupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs a = parseArgs(args, {"data", "scale"}, {"reset"});
  if (!a.error.empty() || !a.positional.empty()) {
    err << "prelvanto demo-setup: " << (a.error.empty() ? "unexpected argument " + a.positional[0] : a.error)
        << "\n";
    return 2;
  }
  const std::filesystem::path data =
      a.values.count("data") ? std::filesystem::absolute(a.value("data")) : defaultDataFolder();
  schema::DemoOptions options;
  options.reset = a.has("reset");
  if (a.values.count("scale")) {
    // --scale N: the large catalogue for benchmarks (schema/DemoCatalogueScale.h).
    const std::string text = a.value("scale");
    // from_chars skips no blanks and stops at the first character that does not fit, so end must
    // be the end of the text: "12x" stops after 12 and is refused. ec catches an empty text and a
    // number too large for the type.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.scale);
    if (ec != std::errc() || end != text.data() + text.size() || options.scale < 1 ||
        options.scale > schema::kMaxDemoScale) {
      err << "prelvanto demo-setup: --scale takes a whole number from 1 to " << schema::kMaxDemoScale << "\n";
      return 2;
    }
  }
  try {
    const schema::DemoReport report =
        schema::DemoSetup::createDemo(data, platform::executableFolder(), options);
    // Reached when createDemo returned normally; after an exception no created or kept line is
    // printed, just the error.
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
