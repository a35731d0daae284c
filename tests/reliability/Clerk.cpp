/*
 * Drives the main window through focus changes, typed text and key presses, each run as an event
 * of its own on the opened window. Loading a product and filling a field follow one pattern:
 * focus, select all and type over, then Enter. StatusHook listens to the form as an observer and
 * calls its hook when the status panel takes a matching caption.
 */
#include "Clerk.h"

#include "ui/Controls.h"
#include "workspace/TFormPrincipal.h"

namespace reliabilitytest {

void Clerk::press(ui::Key key, char32_t ch) {
  window_.event([&] { w().pressKey(key, {}, ch); });
}

void Clerk::load(long long code) {
  window_.event([&] { w().eCodigo->setFocus(); });
  window_.event([&] {
    w().eCodigo->selectAll();
    w().typeText(std::to_string(code));
  });
  press(ui::Key::Enter, ui::kEnterChar);
}

void Clerk::typeInto(const std::string& field, const std::string& text) {
  window_.event([&] { w().control(field).setFocus(); });
  window_.event([&] {
    w().control(field).selectAll();
    w().typeText(text);
  });
  press(ui::Key::Enter, ui::kEnterChar);
}

void Clerk::save() { press(ui::Key::F5); }

std::vector<std::string> Clerk::boxesSinceLastLook() {
  std::vector<std::string> texts;
  const auto& shown = dialogs().shown();
  // seen_ counts the boxes already handed out: with 3 shown and seen_ at 1, boxes 1 and 2 are
  // returned and seen_ becomes 3.
  for (std::size_t i = seen_; i < shown.size(); ++i) texts.push_back(shown[i].text);
  seen_ = shown.size();
  return texts;
}

StatusHook::StatusHook(ui::Form& form, std::string prefix, std::function<void()> hook)
    : form_(form), prefix_(std::move(prefix)), hook_(std::move(hook)) {
  form_.addObserver(this);
}

// The form holds a pointer to this observer, so the form must outlive it.
StatusHook::~StatusHook() { form_.removeObserver(this); }

void StatusHook::controlChanged(ui::Control& control) {
  // Told of every change of the panel (visibility, place, caption): only a
  // new caption counts.
  if (control.name() != "Panel1" || control.caption() == last_) return;
  // Stored before the hook runs, so a further notice with the same caption, even one the hook
  // causes, returns above and does not fire twice.
  last_ = control.caption();
  if (last_.rfind(prefix_, 0) != 0) return;
  ++fired_;
  hook_();
}

}  // namespace reliabilitytest
