#include "PricingWindow.h"

#include <sstream>

#include <gtest/gtest.h>

#include "plugin/ProcessState.h"

namespace pricingtest {

ui::MsgButton ScriptedFrontEnd::messageBox(const ui::MessageBoxRequest& request) {
  shown_.push_back({request.text, request.caption, request.icon, request.buttons});
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected box: " << request.text;
    return request.buttons.empty() ? ui::MsgButton::Ok : request.buttons.front();
  }
  const ui::MsgButton b = answers_.front();
  answers_.pop_front();
  return b;
}

PricingWindow::PricingWindow(testsupport::StoreFixture& stores, const std::string& store) {
  plugin::resetState();
  ui::setFrontEnd(&frontEnd_);
  window_ = std::make_unique<workspace::TFormPrincipal>();
  auto& w = *window_;
  w.UsuarioAtual = "DEMO";
  w.AIBVOQ.params() = testsupport::StoreFixture::params();
  w.AIBVOQ.setDatabaseName(stores.storePath(store));
  w.AIBVOQ.connect();
  w.eLojas->setItemIndex(-1);
  for (int i = 0; i < static_cast<int>(w.eLojas->items().size()); ++i)
    if (w.eLojas->items()[i] == store) w.eLojas->setItemIndex(i);
}

PricingWindow::~PricingWindow() {
  window_.reset();
  ui::setFrontEnd(nullptr);
  plugin::resetState();
}

void PricingWindow::load(long long code) {
  auto& w = *window_;
  w.eCodigo->setFocus();
  w.eCodigo->selectAll();
  w.typeText(std::to_string(code));
  w.pressKey(ui::Key::Enter, {}, ui::kEnterChar);
}

void PricingWindow::click(const std::string& field) { window_->control(field).setFocus(); }

void PricingWindow::type(const std::string& field, const std::string& text) {
  auto& c = window_->control(field);
  c.setFocus();
  c.selectAll();
  window_->typeText(text);
  window_->pressKey(ui::Key::Enter, {}, ui::kEnterChar);
}

void PricingWindow::pass(const std::string& field) {
  window_->control(field).setFocus();
  window_->pressKey(ui::Key::Enter, {}, ui::kEnterChar);
}

std::string PricingWindow::text(const std::string& field) const { return window_->control(field).text(); }

void expectFields(const PricingWindow& window, const std::string& expected) {
  std::istringstream in(expected);
  std::string pair;
  while (in >> pair) {
    const auto eq = pair.find('=');
    ASSERT_NE(eq, std::string::npos) << pair;
    const std::string field = pair.substr(0, eq);
    EXPECT_EQ(window.text(field), pair.substr(eq + 1)) << field;
  }
}

}  // namespace pricingtest
