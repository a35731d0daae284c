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
  // Backspace (and any character) may move the focus in a handler and
  // still edit the control it left: that control is finished once the key
  // is done with it, not as the focus leaves it.
  const char32_t c = charOf(key, ch);
  const bool edits = target && (c == kBackspaceChar || c >= 0x20);
  if (edits) keyTarget_ = target;
  try {
    deliverKey(target, key, shift, ch);
  } catch (...) {
    keyTarget_ = nullptr;
    throw;
  }
  keyTarget_ = nullptr;
  if (edits && focused_ != target) target->finishEditing();
}

void Form::deliverKey(Control* target, Key key, Shift shift, char32_t ch) {
  for (const Shortcut& row : shortcuts_) {
    if (!takes(row, key, shift, target)) continue;
    // The row's action may replace the table.
    const std::function<void(Key&)> run = row.run;
    if (run) run(key);
    if (key == Key::None) return;
    break;
  }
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
