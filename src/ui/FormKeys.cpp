// A person's keys: key preview, the control's handlers, its own editing.
#include "ui/Form.h"
#include "ui/Utf8Text.h"

namespace ui {

namespace {

// The character a key types, 0 for keys that type none.
char32_t charOf(Key key, char32_t ch) {
  switch (key) {
    case Key::Enter: return kEnterChar;
    case Key::Backspace: return kBackspaceChar;
    case Key::Escape: return kEscapeChar;
    case Key::Character: return ch;
    default: return 0;
  }
}

}  // namespace

void Form::pressKey(Key key, Shift shift, char32_t ch) {
  // The key belongs to the control focused when it was pressed, whatever
  // the handlers do with the focus meanwhile.
  Control* const target = focused_;
  editFinished_ = nullptr;
  const bool formSees = keyPreview_ || !target;
  if (formSees && onKeyDown) {
    onKeyDown(*this, key, shift);
    if (key == Key::None) return;
  }
  if (target && target->onKeyDown) {
    target->onKeyDown(*target, key, shift);
    if (key == Key::None) return;
  }
  if (key == Key::Tab) {
    if (!shift.ctrl && !shift.alt) selectNext(focused_, !shift.shift);
    return;
  }
  char32_t c = charOf(key, ch);
  if (c == 0) {
    if (target) target->applyKeyDown(key, shift);
    return;
  }
  if (formSees && onKeyPress) {
    onKeyPress(*this, c);
    if (c == 0) return;
  }
  if (target && target->onKeyPress) {
    target->onKeyPress(*target, c);
    if (c == 0) return;
  }
  if (target) target->applyKey(c);
}

void Form::typeChar(char32_t ch) {
  switch (ch) {
    case kEnterChar: pressKey(Key::Enter, {}, ch); return;
    case kBackspaceChar: pressKey(Key::Backspace, {}, ch); return;
    case kEscapeChar: pressKey(Key::Escape, {}, ch); return;
    case kTabChar: pressKey(Key::Tab, {}, ch); return;
    default: pressKey(Key::Character, {}, ch); return;
  }
}

void Form::typeText(const std::string& text) {
  for (char32_t ch : utf8::decode(text)) typeChar(ch);
}

}  // namespace ui
