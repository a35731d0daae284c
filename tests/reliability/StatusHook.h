#pragma once
#include <functional>
#include <string>

#include "ui/Form.h"

namespace reliabilitytest {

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
