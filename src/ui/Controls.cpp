// Dates, buttons, labels and containers.
#include <cctype>
#include <stdexcept>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

// storeText fills the text without telling the form or running onChange while the control is still
// being built.
DatePicker::DatePicker(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::DatePicker), date_(platform::Date::today()) {
  storeText(date_.toShortString());
}

void DatePicker::setDate(platform::Date d) {
  const bool differs = !(d == date_);
  date_ = d;
  if (differs) changed();
  // The base version is named because DatePicker::setText calls setDate, and the two would call
  // each other without end. It runs for an unchanged date too.
  Control::setText(d.toShortString());
}

void DatePicker::setText(const std::string& text) {
  platform::Date d;
  // Text that does not parse is dropped, and the picker keeps its date and text.
  try {
    d = platform::Date::parseShort(text);
  } catch (const std::exception&) {
    return;
  }
  if (!d.valid()) return;
  setDate(d);
}

Button::Button(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Button) {}

void Button::click() {
  if (!effectivelyEnabled() || !showing()) return;
  if (onClick) onClick(*this);
  // Read after the handler, so a change the handler makes to modalResult_ counts; 0 leaves the
  // form's result alone.
  if (modalResult_ != 0) form().setModalResult(modalResult_);
}

void Button::applyKey(char32_t key) {
  if (key == kEnterChar || key == U' ') click();
}

Label::Label(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Label) {}

void Label::click() {
  if (!effectivelyEnabled() || !showing()) return;
  if (onClick) onClick(*this);
}

// A doubled '&' stands for the character itself: "A && &B" skips the pair and gives 'b'. The loop
// stops one byte short because a final '&' has no letter after it.
char32_t mnemonicOf(const std::string& c) {
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    if (c[i] != '&') continue;
    if (c[i + 1] == '&') {
      ++i;
      continue;
    }
    const auto letter = static_cast<unsigned char>(c[i + 1]);
    return letter < 0x80 ? static_cast<char32_t>(std::tolower(letter)) : 0;
  }
  return 0;
}

// "Save && &Quit" comes out as "Save & Quit" with underlined 7, a zero-based position in
// characters rather than bytes. A final '&' is kept.
std::string withoutMnemonic(const std::string& c, int* underlined) {
  if (underlined) *underlined = -1;
  std::string out;
  int characters = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i] == '&' && i + 1 < c.size()) {
      ++i;
      if (c[i] != '&' && underlined && *underlined < 0) *underlined = characters;
    }
    out += c[i];
    // Continuation bytes of UTF-8 do not start a character.
    if ((static_cast<unsigned char>(c[i]) & 0xC0) != 0x80) ++characters;
  }
  return out;
}

char32_t Label::mnemonic() const { return focusControl_.empty() ? 0 : mnemonicOf(caption()); }

std::string Label::shownCaption(int* underlined) const {
  if (focusControl_.empty()) {
    if (underlined) *underlined = -1;
    return caption();
  }
  return withoutMnemonic(caption(), underlined);
}

Container::Container(Form& form, std::string name, ControlKind kind)
    : Control(form, std::move(name), kind), bevel_(kind == ControlKind::Panel ? Bevel::Raised : Bevel::None) {
  if (kind != ControlKind::Panel && kind != ControlKind::GroupBox && kind != ControlKind::ScrollBox)
    throw std::invalid_argument(std::string("a container cannot be of kind ") + kindName(kind));
}

void Container::setBevel(Bevel b) {
  if (bevel_ == b) return;
  bevel_ = b;
  changed();
}

}  // namespace ui
