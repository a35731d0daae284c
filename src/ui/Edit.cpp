/*
 * Text editing for the single-line edit controls. Typed characters pass through applyKey, which
 * filters them with accepts and hands them to replaceSelection; Backspace and Delete first select
 * one character and then use the same path. Positions count code points, so text is decoded from
 * UTF-8 before it is cut. SpinEdit narrows accepts to numbers and adds stepping with Up and Down.
 */
#include <charconv>
#include <climits>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Utf8Text.h"

namespace ui {

namespace {

char32_t upper(char32_t ch) {
  // Upper and lower case lie 32 apart in both ranges, so é (0xE9) becomes É (0xC9). ÿ (0xFF) stays
  // as it is, since 0xDF is ß.
  if (ch >= U'a' && ch <= U'z') return ch - 32;
  // Latin-1 lower-case letters (à to þ, except the division sign).
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 32;
  return ch;
}

}  // namespace

Edit::Edit(Form& form, std::string name, ControlKind kind) : Control(form, std::move(name), kind) {}

bool Edit::accepts(char32_t ch) const { return ch >= 0x20; }

void Edit::replaceSelection(const std::u32string& insert) {
  std::u32string chars = utf8::decode(text());
  // Start and length are cut to the decoded text, as replace throws when the start lies past the
  // end.
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(selStart()), chars.size());
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(selLength()), chars.size() - start);
  std::u32string put = insert;
  if (maxLength_ > 0) {
    const std::size_t kept = chars.size() - length;
    // Room counts the characters that survive the replacement. With a limit of 5 and two of
    // "abcde" selected, 3 are kept and 2 fit; a longer insert is cut to that.
    const std::size_t room = kept >= static_cast<std::size_t>(maxLength_) ? 0 : maxLength_ - kept;
    if (put.size() > room) put.resize(room);
    // An empty insert is a deletion and goes on even when the text is at its limit.
    if (put.empty() && !insert.empty()) return;  // full: the key is refused
  }
  chars.replace(start, length, put);
  const std::string newText = utf8::encode(chars);
  const int caret = static_cast<int>(start + put.size());
  if (storeText(newText)) {
    // The caret is stored before onChange runs, so the handler sees it behind the inserted text.
    storeSelection(caret, 0);
    changed();
    if (onChange) onChange(*this);
  } else {
    setSelection(caret, 0);
  }
}

bool Edit::keepsOutsideSelection(char32_t ch) const {
  const std::u32string chars = utf8::decode(text());
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(selStart()), chars.size());
  const std::size_t end = std::min<std::size_t>(start + static_cast<std::size_t>(selLength()), chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i)
    if ((i < start || i >= end) && chars[i] == ch) return true;
  return false;
}

void Edit::applyKey(char32_t key) {
  if (key == kEnterChar || key == kEscapeChar || key == kTabChar || key == 0) return;
  if (readOnly()) return;
  if (key == kBackspaceChar) {
    if (selLength() == 0) {
      if (selStart() == 0) return;
      storeSelection(selStart() - 1, 1);
    }
    replaceSelection({});
    return;
  }
  // Upper-casing comes before accepts, so the filter judges the character that will be stored.
  if (upperCase_) key = upper(key);
  if (!accepts(key)) return;
  replaceSelection(std::u32string(1, key));
}

void Edit::applyKeyDown(Key key, Shift shift) {
  const int n = utf8::length(text());
  // The end of the selection, which Right without Shift jumps to when something is selected.
  const int caret = selStart() + selLength();
  switch (key) {
    case Key::Delete:
      if (readOnly()) return;
      if (selLength() == 0) {
        if (selStart() >= n) return;
        storeSelection(selStart(), 1);
      }
      replaceSelection({});
      return;
    case Key::Home:
      if (shift.shift)
        setSelection(0, caret);
      else
        setSelection(0, 0);
      return;
    case Key::End:
      if (shift.shift)
        setSelection(selStart(), n - selStart());
      else
        setSelection(n, 0);
      return;
    case Key::Left:
      if (shift.shift) {
        // The selection start is the fixed end, so Shift+Left only shrinks from the right and does
        // nothing once the selection is empty.
        if (selLength() > 0) setSelection(selStart(), selLength() - 1);
      } else {
        setSelection(selLength() > 0 ? selStart() : selStart() - 1, 0);
      }
      return;
    case Key::Right:
      if (shift.shift)
        setSelection(selStart(), selLength() + 1);
      else
        setSelection(selLength() > 0 ? caret : caret + 1, 0);
      return;
    default: return;
  }
}

LabeledEdit::LabeledEdit(Form& form, std::string name) : Edit(form, std::move(name), ControlKind::LabeledEdit) {}

void LabeledEdit::setLabelCaption(const std::string& c) {
  if (labelCaption_ == c) return;
  labelCaption_ = c;
  changed();
}

void LabeledEdit::setLabelPosition(LabelPosition p) {
  if (labelPosition_ == p) return;
  labelPosition_ = p;
  changed();
}

SpinEdit::SpinEdit(Form& form, std::string name) : Edit(form, std::move(name), ControlKind::SpinEdit) {
  storeText("0");
}

long long SpinEdit::value() const {
  const std::string& t = text();
  std::size_t b = 0, e = t.size();
  while (b < e && t[b] == ' ') ++b;
  while (e > b && t[e - 1] == ' ') --e;
  long long v = 0;
  const char* first = t.data() + b;
  const char* last = t.data() + e;
  // from_chars takes a leading minus but no plus, so the plus is skipped here.
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  // The whole trimmed text must be a number: "12x", an empty text and a value too large for long
  // long all give 0.
  if (ec != std::errc() || ptr != last) return 0;
  return v;
}

void SpinEdit::setValue(long long v) {
  // Both limits at 0 mean no limits.
  if (minValue != 0 || maxValue != 0) {
    if (v < minValue) v = minValue;
    if (v > maxValue) v = maxValue;
  }
  setText(std::to_string(v));
}

bool SpinEdit::accepts(char32_t ch) const {
  if (ch >= U'0' && ch <= U'9') return true;
  // A minus is taken only at the start, and only if none remains outside the selection: with all
  // of "-5" selected, typing a minus replaces it.
  return ch == U'-' && selStart() == 0 && !keepsOutsideSelection(U'-');
}

void SpinEdit::applyKeyDown(Key key, Shift shift) {
  if (key == Key::Up || key == Key::Down) {
    if (readOnly()) return;
    const long long v = value();
    // The value stays put at the ends of long long, where one more step would overflow.
    setValue(key == Key::Up ? (v == LLONG_MAX ? v : v + 1) : (v == LLONG_MIN ? v : v - 1));
    return;
  }
  Edit::applyKeyDown(key, shift);
}

}  // namespace ui
