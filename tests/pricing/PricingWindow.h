#pragma once
// The main window on the fixture's databases, driven as a person drives it:
// pick a store, type a product code and Enter (the product loads), click a
// field, type, press Enter to walk on. Dialog boxes are answered from a
// queue and recorded; a box nobody expected fails the test.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/StoreFixture.h"
#include "ui/Dialogs.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace pricingtest {

// What a test knows of a box that was shown.
struct ShownBox {
  std::string text, caption;
  ui::MsgIcon icon;
  ui::MsgButtons buttons;
};

class ScriptedFrontEnd : public ui::FrontEnd, public ui::Dialogs {
 public:
  // Queues the answer to the next box.
  void answer(ui::MsgButton b) { answers_.push_back(b); }
  const std::vector<ShownBox>& shown() const { return shown_; }
  void clearShown() { shown_.clear(); }

  void show(ui::Form&, void*) override {}
  int showModal(ui::Form&) override { return 0; }
  void hide(ui::Form&) override {}
  void forget(ui::Form&) override {}
  ui::Dialogs& dialogs() override { return *this; }

  ui::MsgButton messageBox(const ui::MessageBoxRequest& request) override;
  std::optional<std::string> inputQuery(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> openFile(const ui::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> saveFile(const ui::FileDialogRequest&) override { return std::nullopt; }
  void beep() override {}
  void setWaitCursor(bool) override {}
  void processMessages() override {}

 private:
  std::deque<ui::MsgButton> answers_;
  std::vector<ShownBox> shown_;
};

class PricingWindow {
 public:
  // A new window connected to the store's database of `stores`, with the
  // store picked in eLojas.
  PricingWindow(testsupport::StoreFixture& stores, const std::string& store);
  ~PricingWindow();

  workspace::TFormPrincipal& w() { return *window_; }
  ScriptedFrontEnd& dialogs() { return frontEnd_; }

  // Focus into eCodigo, the code typed, Enter: the product loads.
  void load(long long code);
  // A click into the field, its text selected and replaced by `text`, Enter.
  void type(const std::string& field, const std::string& text);
  // A click into the field and Enter, typing nothing.
  void pass(const std::string& field);
  // A click into the field (its enter and the previous field's exit run).
  void click(const std::string& field);
  // The text a field shows.
  std::string text(const std::string& field) const;

 private:
  ScriptedFrontEnd frontEnd_;
  std::unique_ptr<workspace::TFormPrincipal> window_;
};

// "eCusto=170,80 eLucro=14,60": each field with the text it must show.
// Adds a failure naming the field for each difference.
void expectFields(const PricingWindow& window, const std::string& expected);

}  // namespace pricingtest
