// Drop-down lists, check boxes and radio buttons.
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Utf8Text.h"

namespace ui {

namespace {

// text() returns a reference, so its empty answer has to be a string that outlives the call.
const std::string kNoText;

char32_t fold(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return ch + 32;
  // Latin-1 capitals lie 32 below their small letters, as in ASCII: 0xC9 (É) becomes 0xE9 (é).
  // 0xD7 is the multiplication sign, which has no small form.
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return ch + 32;
  return ch;
}

// The first character of UTF-8 text (0 for empty text).
char32_t firstChar(const std::string& s) {
  // A UTF-8 character takes at most four bytes, so these hold the whole first one; further
  // characters decoded from them are ignored.
  const std::u32string chars = utf8::decode(s.substr(0, 4));
  return chars.empty() ? 0 : chars[0];
}

}  // namespace

ComboBox::ComboBox(Form& form, std::string name) : Control(form, std::move(name), ControlKind::ComboBox) {}

void ComboBox::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  changed();
}

void ComboBox::addItem(const std::string& item) {
  items_.push_back(item);
  changed();
}

void ComboBox::setItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  changed();
}

void ComboBox::select(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  changed();
  // The index is stored before the handlers run, so they already read the new choice through
  // text().
  if (onChange) onChange(*this);
  if (onClick) onClick(*this);
}

bool ComboBox::selectText(const std::string& item) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == item) {
      select(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

const std::string& ComboBox::text() const {
  if (itemIndex_ < 0 || itemIndex_ >= static_cast<int>(items_.size())) return kNoText;
  return items_[static_cast<std::size_t>(itemIndex_)];
}

void ComboBox::setText(const std::string& text) {
  int found = -1;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == text) {
      found = static_cast<int>(i);
      break;
    }
  setItemIndex(found);
}

void ComboBox::applyKey(char32_t key) {
  if (key < 0x20 || items_.empty()) return;
  const char32_t wanted = fold(key);
  const int n = static_cast<int>(items_.size());
  for (int step = 1; step <= n; ++step) {
    // The search starts after the current item and wraps round to reach it last, so repeating a
    // key cycles through the items with that initial. With three items and the last selected, step
    // 1 gives (2 + 1 + 3) % 3 = 0; with none selected, (-1 + 1 + 3) % 3 = 0 as well.
    const int i = (itemIndex_ + step + n) % n;
    if (fold(firstChar(items_[static_cast<std::size_t>(i)])) == wanted) {
      select(i);
      return;
    }
  }
}

void ComboBox::applyKeyDown(Key key, Shift shift) {
  const int n = static_cast<int>(items_.size());
  // Alt+Down and Alt+Up open the list (a front end's business); the
  // choice stays until the person picks from it.
  if (n == 0 || shift.alt) return;
  switch (key) {
    // With nothing selected, -1 + 1 picks the first item. On the last item the index stays the
    // same, so select() runs no event.
    case Key::Down: select(itemIndex_ + 1 < n ? itemIndex_ + 1 : n - 1); return;
    case Key::Up: select(itemIndex_ > 0 ? itemIndex_ - 1 : 0); return;
    case Key::Home: select(0); return;
    case Key::End: select(n - 1); return;
    default: return;
  }
}

CheckBox::CheckBox(Form& form, std::string name, ControlKind kind) : Control(form, std::move(name), kind) {}

void CheckBox::setChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  changed();
  if (onClick) onClick(*this);
}

void CheckBox::setCheckedSilently(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  changed();
}

void CheckBox::click() {
  if (!effectivelyEnabled() || !showing()) return;
  if (kind() == ControlKind::RadioButton)
    setChecked(true);
  else
    setChecked(!checked_);
}

void CheckBox::applyKey(char32_t key) {
  if (key == U' ') click();
}

RadioButton::RadioButton(Form& form, std::string name) : CheckBox(form, std::move(name), ControlKind::RadioButton) {}

void RadioButton::uncheckSiblings() {
  // Without a parent the candidates come from the form's whole list, so the parent test in the
  // loop is what leaves out radio buttons lying in containers.
  const std::vector<Control*>& siblings = parent() ? parent()->children() : form().controls();
  for (Control* c : siblings) {
    if (c == this || c->parent() != parent() || c->kind() != ControlKind::RadioButton) continue;
    static_cast<RadioButton*>(c)->CheckBox::setCheckedSilently(false);
  }
}

void RadioButton::setChecked(bool v) {
  if (checked_ == v) return;
  if (!v) {
    CheckBox::setCheckedSilently(false);
    return;
  }
  // Siblings are cleared first, so neither the observers nor onClick see two buttons checked;
  // between the two steps none is.
  uncheckSiblings();
  checked_ = true;
  changed();
  if (onClick) onClick(*this);
}

void RadioButton::setCheckedSilently(bool v) {
  if (v) uncheckSiblings();
  CheckBox::setCheckedSilently(v);
}

}  // namespace ui
