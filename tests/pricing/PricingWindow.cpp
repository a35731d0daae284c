/*
 * Opens the main window through CallProc under a headless front end and drives it with focus
 * changes and key presses, each run as its own event through ui::runEvent. The constructor resets
 * the shared workspace state and installs the front end before the window exists; the destructor
 * takes both away again. Fields are found by control name, and expectFields compares the texts
 * they show.
 */
#include "PricingWindow.h"

#include <sstream>

#include <gtest/gtest.h>

#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "ui/ExceptionHandler.h"

namespace pricingtest {

PricingWindow::PricingWindow(testsupport::StoreFixture& stores, const std::string& store, const std::string& user) {
  workspace::resetState();
  // A box nobody expected is recorded in failures() and answered as closed.
  frontEnd_.scripted().setLenient(true);
  // Installed before CallProc, so a box shown while the window opens already reaches the scripted
  // dialogs.
  ui::setFrontEnd(&frontEnd_);
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.idBiblioteca = 1;
  a.banco = stores.mainStorePath();
  a.usuario = user;
  window_ = plugin::CallProc(a);
  if (!window_) throw std::runtime_error("the window did not open");
  if (!store.empty()) ui::runEvent([&] { window_->eLojas->selectText(store); });
  if (window_->eLojas->text() != (store.empty() ? "BRAVON" : store))
    throw std::runtime_error("store " + store + " not picked");
}

PricingWindow::~PricingWindow() {
  // The windows go first, while the front end is still installed; the pointer to it is then
  // cleared because frontEnd_ dies with this object.
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
}

int PricingWindow::shownCount(const std::string& text) {
  int n = 0;
  for (const auto& d : dialogs().shown())
    if (d.text == text) ++n;
  return n;
}

void PricingWindow::load(long long code) {
  auto& w = *window_;
  ui::runEvent([&] { w.eCodigo->setFocus(); });
  // Focus was a separate event, so the handlers it sets off have run before the old code is
  // selected and overtyped.
  ui::runEvent([&] {
    w.eCodigo->selectAll();
    w.typeText(std::to_string(code));
  });
  ui::runEvent([&] { w.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
}

void PricingWindow::click(const std::string& field) {
  ui::runEvent([&] { window_->control(field).setFocus(); });
}

void PricingWindow::type(const std::string& field, const std::string& text) {
  auto& c = window_->control(field);
  ui::runEvent([&] { c.setFocus(); });
  ui::runEvent([&] {
    c.selectAll();
    window_->typeText(text);
  });
  ui::runEvent([&] { window_->pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
}

void PricingWindow::pass(const std::string& field) {
  ui::runEvent([&] { window_->control(field).setFocus(); });
  ui::runEvent([&] { window_->pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
}

std::string PricingWindow::text(const std::string& field) const { return window_->control(field).text(); }

void expectFields(const PricingWindow& window, const std::string& expected) {
  std::istringstream in(expected);
  std::string pair;
  // Pairs are split at white space, so an expected text cannot contain a space; an empty one is
  // written as "eNF=".
  while (in >> pair) {
    const auto eq = pair.find('=');
    ASSERT_NE(eq, std::string::npos) << pair;
    const std::string field = pair.substr(0, eq);
    EXPECT_EQ(window.text(field), pair.substr(eq + 1)) << field;
  }
}

}  // namespace pricingtest
