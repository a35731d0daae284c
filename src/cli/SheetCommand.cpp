// prelvanto sheet: a what-if calculation sheet, the plug-in opened as the
// host opens it and driven through the headless front end as the script
// runner drives it. Nothing is saved.
#include <ostream>
#include <stdexcept>

#include "cli/Commands.h"
#include "cli/PluginSession.h"
#include "pricing/SheetCommand.h"

namespace cli {

int sheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  pricing::SheetArguments sheet;
  try {
    sheet = pricing::parseSheetArguments(args);
  } catch (const std::invalid_argument& e) {
    err << "prelvanto sheet: " << e.what() << "\n" << pricing::sheetUsage();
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
  const int code = pricing::runSheet(*session.window(), sheet, session.frontEnd().scripted(), out);
  if (code != 0) err << "prelvanto sheet: product " << sheet.request.code << " not found at every store\n";
  return code;
}

}  // namespace cli
