/*
 * Runs the plug-in without a display for the lifetime of one object. The constructor installs the
 * headless front end, configured() tests for the settings file, open() calls CallProc, and the
 * destructor takes it all down again.
 */
#include "cli/PluginSession.h"

#include <cstdlib>
#include <ostream>

#include "db/Database.h"
#include "platform/Paths.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "stores/DbConfig.h"
#include "stores/StoreRegistry.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace cli {

PluginSession::PluginSession(std::string user) : user_(std::move(user)) { ui::setFrontEnd(&frontEnd_); }

// The windows go first, while their front end is still installed. The front end is unset only if
// it is still this one, as its member is destroyed right after this body.
PluginSession::~PluginSession() {
  plugin::destroyAllWindows();
  ui::setExceptionHandler({});
  if (&ui::frontEnd() == &frontEnd_) ui::setFrontEnd(nullptr);
  db::Database::closeAllKept();
}

bool PluginSession::configured(std::ostream& err) const {
  if (platform::fileExists(stores::dbConfigFile())) return true;
  err << "prelvanto: no dbconfig.ini in " << platform::executableFolder()
      << " (run prelvanto demo-setup first)\n";
  return false;
}

std::string PluginSession::databaseName() const {
  return stores::configuredStorePath(stores::kMainStore);
}

bool PluginSession::open() {
  plugin::ArgumentsCallProc call;
  call.legend = "Prelvanto";
  call.idLibrary = 1;
  call.dbName = databaseName();
  call.usuario = user_;
  if (const char* password = std::getenv("PRELVANTO_PASSWORD")) call.passwordText = password;
  window_ = plugin::CallProc(call);
  // A window alone is not enough: it must also be the active one.
  return window_ && frontEnd_.activeForm() == window_;
}

}  // namespace cli
