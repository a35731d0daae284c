#pragma once
// The main window opened as the host opens it (CallProc on the fixture's
// main store database), through a headless front end of the test's own
// whose dialogs are lenient: a box without a fitting reply is recorded as a
// failure (dialogs().failures()) and answered as closed. A person's actions
// go in as events (ui::runEvent), so errors reach the installed handler.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/StoreFixture.h"
#include "ui/HeadlessFrontEnd.h"
#include "ui/ScriptedDialogs.h"
#include "workspace/TFormPrincipal.h"

namespace plugintest {

class OpenedWindow {
 public:
  // Throws std::runtime_error when the window does not open.
  explicit OpenedWindow(const testsupport::StoreFixture& stores, const std::string& user = "DEMO");
  ~OpenedWindow();
  OpenedWindow(const OpenedWindow&) = delete;
  OpenedWindow& operator=(const OpenedWindow&) = delete;

  workspace::TFormPrincipal& w() const { return *window_; }
  ui::HeadlessFrontEnd& frontEnd() { return frontEnd_; }
  ui::ScriptedDialogs& dialogs() { return frontEnd_.scripted(); }

  // One event, as the message loop delivers it; false when it failed.
  bool event(const std::function<void()>& action) const;
  // A person picks a store: a click into eLojas, then the item.
  void pickStore(const std::string& code) const;
  // A person moves the store list one step down (or up) with the arrow key.
  void stepStore(bool down) const;
  // The window loses and regains the activation (as around any box), so
  // FormActivate runs again.
  void reactivate();

 private:
  ui::HeadlessFrontEnd frontEnd_;
  workspace::TFormPrincipal* window_ = nullptr;
};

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
