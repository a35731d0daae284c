/*
 * Opens the main window for one test, drives it with simulated input and tears it down again. The
 * constructor clears the workspace state and installs the scripted front end before CallProc
 * creates the window, then makes sure the wanted store is selected. The input helpers build on one
 * another: load and typeInto move the focus first, and text entry ends with Enter through press.
 */
#include "SaveWindow.h"

#include <stdexcept>

#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "ui/ExceptionHandler.h"

namespace persisttest {

SaveWindow::SaveWindow(testsupport::StoreFixture& stores, const std::string& store, const std::string& user) {
  workspace::resetState();
  ui::setFrontEnd(&frontEnd_);
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.idBiblioteca = 1;
  a.banco = stores.mainStorePath();
  a.usuario = user;
  window_ = plugin::CallProc(a);
  if (!window_) throw std::runtime_error("the window did not open");
  if (store != window_->eLojas->text()) ui::runEvent([&] { window_->eLojas->selectText(store); });
  if (window_->eLojas->text() != store) throw std::runtime_error("store " + store + " not picked");
}

SaveWindow::~SaveWindow() {
  // The windows go while the front end is still installed. frontEnd_ is a member and dies after
  // this body, so the global pointer to it must be cleared here.
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
}

void SaveWindow::load(long long code) {
  focus("eCodigo");
  ui::runEvent([&] {
    window_->eCodigo->selectAll();
    window_->typeText(std::to_string(code));
  });
  press(ui::Key::Enter);
}

void SaveWindow::focus(const std::string& name) {
  ui::runEvent([&] { window_->control(name).setFocus(); });
}

void SaveWindow::type(const std::string& text) {
  ui::runEvent([&] {
    if (window_->focused()) window_->focused()->selectAll();
    window_->typeText(text);
  });
  press(ui::Key::Enter);
}

void SaveWindow::typeInto(const std::string& name, const std::string& text) {
  focus(name);
  type(text);
}

void SaveWindow::press(ui::Key key) {
  // Keys without a case below, such as F5, go out with character 0.
  char32_t ch = 0;
  if (key == ui::Key::Enter) ch = ui::kEnterChar;
  if (key == ui::Key::Backspace) ch = ui::kBackspaceChar;
  if (key == ui::Key::Escape) ch = ui::kEscapeChar;
  ui::runEvent([&] { window_->pressKey(key, {}, ch); });
}

void SaveWindow::clickGravar() {
  ui::runEvent([&] { window_->btGravar->click(); });
}

std::string SaveWindow::focused() const {
  return window_->focused() ? window_->focused()->name() : std::string();
}

}  // namespace persisttest
