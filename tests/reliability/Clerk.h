#pragma once
// A person at the main window for the fault tests: the window opened as the
// host opens it (plugintest::OpenedWindow: lenient scripted dialogs, every
// action one event, so errors reach TratarErro), with the few moves a save
// needs.
#include <functional>
#include <string>
#include <vector>

#include "OpenedWindow.h"
#include "ui/Form.h"

namespace reliabilitytest {

class Clerk {
 public:
  explicit Clerk(const testsupport::StoreFixture& stores, const std::string& user = "DEMO") : window_(stores, user) {}

  workspace::TFormPrincipal& w() const { return window_.w(); }
  plugintest::OpenedWindow& window() { return window_; }
  ui::ScriptedDialogs& dialogs() { return window_.dialogs(); }

  // Picks the store in eLojas as a person does.
  void pickStore(const std::string& store) { window_.pickStore(store); }
  // Focus into eCodigo, the code typed over its text, Enter: the product loads.
  void load(long long code);
  // Focus to the field, its text typed over, Enter.
  void typeInto(const std::string& field, const std::string& text);
  // F5 (the save run).
  void save();
  // The texts of the boxes shown since the last call.
  std::vector<std::string> boxesSinceLastLook();

 private:
  void press(ui::Key key, char32_t ch = 0);
  plugintest::OpenedWindow window_;
  std::size_t seen_ = 0;
};

// Runs `hook` when the window's status panel (Panel1, written by
// MostrarStatus) shows a caption that starts with `prefix`: the point of a
// long routine where the window lets pending events in.
class StatusHook : private ui::FormObserver {
 public:
  StatusHook(ui::Form& form, std::string prefix, std::function<void()> hook);
  ~StatusHook() override;
  StatusHook(const StatusHook&) = delete;
  StatusHook& operator=(const StatusHook&) = delete;
  int fired() const { return fired_; }

 private:
  void controlChanged(ui::Control& control) override;
  void focusChanged(ui::Control*) override {}
  void formChanged() override {}
  ui::Form& form_;
  std::string prefix_;
  std::function<void()> hook_;
  std::string last_;
  int fired_ = 0;
};

}  // namespace reliabilitytest
