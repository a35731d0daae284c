#pragma once
// What the plug-in's tests (and the stores, command-line and reliability
// tests) share besides the main window driver: the window as the host opens
// it, and the files and rows around it.
#include <string>
#include <vector>

#include "support/MainWindow.h"
#include "support/StoreFixture.h"

namespace plugintest {

// The host's opening: its module caption and library id, and lenient
// dialogs (a box without a fitting reply is recorded as a failure and
// answered as closed).
testsupport::MainWindowOptions hostOpening(const std::string& user = "DEMO");

// The bytes of a file ("" when it does not exist).
std::string readBytes(const std::string& path);
// The fixture's "VOQError.log".
std::string errorLogPath(const testsupport::StoreFixture& stores);

// Rewrites key `key` of section DB of the fixture's "dbconfig.ini".
void setDbConfig(const testsupport::StoreFixture& stores, const std::string& key, const std::string& value);

// The rights rows of the support database replaced by these.
struct RightRow {
  int id;
  std::string nome;
  std::string valor;
};
void replaceRights(const testsupport::StoreFixture& stores, const std::vector<RightRow>& rows);

}  // namespace plugintest
