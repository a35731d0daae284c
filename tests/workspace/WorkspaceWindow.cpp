/*
 * Opens the program's main window on a fixture's store databases and drives it by simulated input,
 * each step run as its own UI event. Construction grants table rights, clears the workspace state,
 * installs a headless front end and then opens the window through the plugin entry point. The
 * front end and workspace state are process-wide, so destruction undoes them.
 */
#include "WorkspaceWindow.h"

#include <stdexcept>

#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "ui/ExceptionHandler.h"

namespace workspacetest {

namespace {

// The ERP grants its users the tables they work with; the fixture's
// databases belong to their creator alone.
void grantTables(const testsupport::StoreFixture& stores, const std::string& path) {
  // System tables and views are left out; a null system flag counts as 0. The trim removes the
  // padding of Firebird's fixed-width names.
  const auto tables = stores.query(path,
                                   "select trim(rdb$relation_name) as nome from rdb$relations "
                                   "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
  for (const auto& t : tables) stores.execute(path, "grant all on " + t.asString("nome") + " to " + kUser);
}

}  // namespace

WorkspaceWindow::WorkspaceWindow(testsupport::StoreFixture& stores, const std::string& store) : stores_(stores) {
  grantTables(stores, stores.mainStorePath());
  grantTables(stores, stores.supportPath());
  workspace::resetState();
  ui::setFrontEnd(&frontEnd_);
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.idBiblioteca = 1;
  a.banco = stores.mainStorePath();
  a.usuario = kUser;
  window_ = plugin::CallProc(a);
  if (!window_) throw std::runtime_error("the window did not open");
  if (store != "BRAVON") pickStore(store);
  // With "BRAVON" nothing is picked, so this also checks that the window opened on that store.
  if (window_->eLojas->text() != store) throw std::runtime_error("store " + store + " not picked");
}

WorkspaceWindow::~WorkspaceWindow() {
  // Windows go first, while the front end they use is still installed; frontEnd_ itself dies after
  // this body.
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
}

std::vector<std::string> WorkspaceWindow::shownTexts() const {
  std::vector<std::string> out;
  for (const auto& d : const_cast<ui::HeadlessFrontEnd&>(frontEnd_).scripted().shown()) out.push_back(d.text);
  return out;
}

void WorkspaceWindow::pickStore(const std::string& store) {
  // Rights must exist before the selection event, since the window works as kUser.
  grantTables(stores_, stores_.storePath(store));
  ui::runEvent([&] { window_->eLojas->selectText(store); });
}

void WorkspaceWindow::load(long long code) {
  focus(*window_->eCodigo);
  ui::runEvent([&] {
    // Selecting first makes the typed code replace any earlier one instead of joining it.
    window_->eCodigo->selectAll();
    window_->typeText(std::to_string(code));
  });
  press(ui::Key::Enter);
}

void WorkspaceWindow::focus(const std::string& name) { focus(window_->control(name)); }

void WorkspaceWindow::focus(ui::Control& control) {
  ui::runEvent([&] { control.setFocus(); });
}

void WorkspaceWindow::press(ui::Key key, ui::Shift shift) {
  // Keys without a character, such as F2, keep 0.
  char32_t ch = 0;
  if (key == ui::Key::Enter) ch = ui::kEnterChar;
  if (key == ui::Key::Backspace) ch = ui::kBackspaceChar;
  if (key == ui::Key::Escape) ch = ui::kEscapeChar;
  ui::runEvent([&] { window_->pressKey(key, shift, ch); });
}

void WorkspaceWindow::type(const std::string& utf8) {
  ui::runEvent([&] { window_->typeText(utf8); });
}

std::string WorkspaceWindow::focused() const {
  return window_->focused() ? window_->focused()->name() : std::string();
}

}  // namespace workspacetest
