#include "ui/KeyDelivery.h"

#include <utility>

namespace ui {

namespace {

// For the length of one key, wraps the focused control's own key handlers
// so that what they leave of the key is seen: the model runs the form's
// preview first and stops at a dropped key, so a key that reaches the
// control's last handler and leaves it intact goes on to the editing.
class KeyProbe {
 public:
  KeyProbe(Control& control, KeyOutcome& out)
      : control_(control), down_(control.onKeyDown), press_(control.onKeyPress), out_(out) {
    control.onKeyDown = [this](Control& sender, Key& key, Shift shift) {
      if (down_) down_(sender, key, shift);
      keyDownPassed_ = key != Key::None;
      out_.key.key = key;
    };
    control.onKeyPress = [this](Control& sender, char32_t& ch) {
      if (press_) press_(sender, ch);
      keyPressSeen_ = true;
      out_.key.ch = ch;
    };
  }
  ~KeyProbe() {
    control_.onKeyDown = std::move(down_);
    control_.onKeyPress = std::move(press_);
  }
  KeyProbe(const KeyProbe&) = delete;
  KeyProbe& operator=(const KeyProbe&) = delete;

  bool keyDownPassed() const { return keyDownPassed_; }
  bool keyPressSeen() const { return keyPressSeen_; }

 private:
  Control& control_;
  KeyDownHandler down_;
  KeyPressHandler press_;
  KeyOutcome& out_;
  bool keyDownPassed_ = false;
  bool keyPressSeen_ = false;
};

}  // namespace

KeyOutcome deliverKey(Form& form, const KeyStroke& key) {
  KeyOutcome out;
  out.key = key;
  out.target = form.focused();
  if (!out.target) {
    form.pressKey(key.key, key.shift, key.ch);
    return out;
  }
  bool passedDown = false, sawPress = false;
  {
    KeyProbe probe(*out.target, out);
    form.pressKey(key.key, key.shift, key.ch);
    passedDown = probe.keyDownPassed();
    sawPress = probe.keyPressSeen();
  }
  out.reachedEditing = key.ch == 0 ? passedDown : (passedDown && sawPress && out.key.ch != 0);
  return out;
}

bool isNavigationKey(Key key) {
  switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown: return true;
    default: return false;
  }
}

}  // namespace ui
