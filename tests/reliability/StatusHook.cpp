#include "StatusHook.h"

#include "ui/Control.h"

namespace reliabilitytest {

StatusHook::StatusHook(ui::Form& form, std::string prefix, std::function<void()> hook)
    : form_(form), prefix_(std::move(prefix)), hook_(std::move(hook)) {
  form_.addObserver(this);
}

StatusHook::~StatusHook() { form_.removeObserver(this); }

void StatusHook::controlChanged(ui::Control& control) {
  // Told of every change of the panel (visibility, place, caption): only a
  // new caption counts.
  if (control.name() != "Panel1" || control.caption() == last_) return;
  last_ = control.caption();
  if (last_.rfind(prefix_, 0) != 0) return;
  ++fired_;
  hook_();
}

}  // namespace reliabilitytest
