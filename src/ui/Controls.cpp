// Dates, buttons, labels and containers.
#include <stdexcept>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

DatePicker::DatePicker(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::DatePicker), date_(platform::Date::today()) {
  // storeText does not call changed(), so the form gets no notice about a control still being
  // built.
  storeText(date_.toShortString());
}

void DatePicker::setDate(platform::Date d) {
  const bool differs = !(d == date_);
  date_ = d;
  if (differs) changed();
  // Must name the base version: this class's setText calls setDate, so the two would call each
  // other without end. date_ is already stored, so an onChange handler reads the new date.
  Control::setText(d.toShortString());
}

void DatePicker::setText(const std::string& text) {
  platform::Date d;
  try {
    d = platform::Date::parseShort(text);
  } catch (const std::exception&) {
    return;
  }
  // Handled like text that fails to parse: date and text both stay as they were.
  if (!d.valid()) return;
  setDate(d);
}

Button::Button(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Button) {}

void Button::click() {
  if (!effectivelyEnabled() || !showing()) return;
  if (onClick) onClick(*this);
  // Read after onClick, so a result the handler sets on the button counts, and a handler that
  // throws leaves the form's result untouched.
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
