/*
 * Keeps the state of a window control and reports its changes to the owning form. A setter here
 * that is given the value already held returns without notifying; otherwise it stores the value
 * and calls changed, which hands the control to the form. Text goes through storeText, which also
 * moves the caret, and size changes travel from setGeometry through containerResized into the
 * children and their own setGeometry. Containers and children point at each other, linked by
 * setParent alone.
 */
#include "ui/Control.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Form.h"
#include "ui/Utf8Text.h"

namespace ui {

const char* kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit: return "Edit";
    case ControlKind::NumericEdit: return "NumericEdit";
    case ControlKind::LabeledEdit: return "LabeledEdit";
    case ControlKind::DatePicker: return "DatePicker";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::RadioButton: return "RadioButton";
    case ControlKind::Button: return "Button";
    case ControlKind::Label: return "Label";
    case ControlKind::Panel: return "Panel";
    case ControlKind::GroupBox: return "GroupBox";
    case ControlKind::ScrollBox: return "ScrollBox";
    case ControlKind::SpinEdit: return "SpinEdit";
    case ControlKind::DataGrid: return "DataGrid";
    case ControlKind::PopupMenu: return "PopupMenu";
    case ControlKind::BarChart: return "BarChart";
    case ControlKind::LineChart: return "LineChart";
  }
  return "?";
}

Control::Control(Form& form, std::string name, ControlKind kind)
    : form_(form), name_(std::move(name)), kind_(kind) {}

// Both checks run before anything is altered, so a throw leaves the old container in place. The
// walk up from the new container meets this control if it would end up inside itself. nullptr
// takes the control out of its container; a new container gets it last among its children.
void Control::setParent(Control* parent) {
  if (parent == parent_) return;
  for (Control* p = parent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("control " + name_ + " cannot lie inside itself");
  if (parent && &parent->form_ != &form_)
    throw std::invalid_argument("control " + name_ + " and its container belong to different forms");
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  changed();
}

bool Control::storeText(const std::string& text) {
  if (text == text_) return false;
  const int oldLength = utf8::length(text_);
  // Judged against the old text, before it is replaced. With "abc" wholly selected, a new "12345"
  // gets start 0 and length 5; otherwise the caret lands at 5 with nothing selected. An empty old
  // text does not count as selected.
  const bool allSelected = selStart_ == 0 && selLength_ == oldLength && oldLength > 0;
  text_ = text;
  const int newLength = utf8::length(text_);
  if (allSelected)
    selStart_ = 0, selLength_ = newLength;
  else
    selStart_ = newLength, selLength_ = 0;
  return true;
}

void Control::setText(const std::string& text) {
  if (!storeText(text)) return;
  changed();
  if (onChange) onChange(*this);
}

void Control::setEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  changed();
}

void Control::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  changed();
}

// Hiding a container leaves its children's own flags alone, so they return as they were when it is
// shown again; hence the walk up.
bool Control::showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

bool Control::effectivelyEnabled() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void Control::setReadOnly(bool v) {
  if (readOnly_ == v) return;
  readOnly_ = v;
  changed();
}

void Control::setTabStop(bool v) {
  if (tabStop_ == v) return;
  tabStop_ = v;
  changed();
}

void Control::setTabOrder(int v) {
  if (tabOrder_ == v) return;
  tabOrder_ = v;
  changed();
}

void Control::setColor(Color c) {
  if (color_ == c) return;
  color_ = c;
  changed();
}

void Control::setFontColor(Color c) {
  if (fontColor_ == c) return;
  fontColor_ = c;
  changed();
}

void Control::setBold(bool v) {
  if (bold_ == v) return;
  bold_ = v;
  changed();
}

void Control::setAlignment(Align a) {
  if (alignment_ == a) return;
  alignment_ = a;
  changed();
}

void Control::setGeometry(Geometry g) {
  if (g.left == geometry_.left && g.top == geometry_.top && g.width == geometry_.width &&
      g.height == geometry_.height)
    return;
  // The differences are taken before the old geometry is overwritten. A pure move gives 0 for both
  // and does not reach the children.
  const int dw = g.width - geometry_.width, dh = g.height - geometry_.height;
  geometry_ = g;
  changed();
  if (dw != 0 || dh != 0)
    for (Control* child : children_) child->containerResized(dw, dh);
}

// With dw = 60, a width of 100 anchored left and right becomes 160; anchored right alone, a left
// of 80 becomes 140. Sizes stop at 0, and setGeometry passes on the change really made: a width of
// 30 under dw = -50 tells its children -30.
void Control::containerResized(int dw, int dh) {
  Geometry g = geometry_;
  if (anchors_.right) {
    if (anchors_.left)
      g.width = std::max(0, g.width + dw);
    else
      g.left += dw;
  }
  if (anchors_.bottom) {
    if (anchors_.top)
      g.height = std::max(0, g.height + dh);
    else
      g.top += dh;
  }
  setGeometry(g);
}

void Control::setLeft(int v) {
  Geometry g = geometry_;
  g.left = v;
  setGeometry(g);
}

void Control::setTop(int v) {
  Geometry g = geometry_;
  g.top = v;
  setGeometry(g);
}

void Control::setAlignTop(bool v) {
  if (alignTop_ == v) return;
  alignTop_ = v;
  changed();
}

void Control::setHint(const std::string& h) {
  if (hint_ == h) return;
  hint_ = h;
  changed();
}

bool Control::canFocus() const { return true; }

bool Control::focused() const { return form_.focused() == this; }

void Control::setFocus() { form_.setFocus(this); }

void Control::selectAll() { setSelection(0, utf8::length(text())); }

// start is clamped first so that n - start cannot be negative. In a text of 5 characters, start 4
// and length 9 become 4 and 1.
void Control::storeSelection(int start, int length) {
  const int n = utf8::length(text());
  start = std::clamp(start, 0, n);
  length = std::clamp(length, 0, n - start);
  selStart_ = start;
  selLength_ = length;
}

void Control::setSelection(int start, int length) {
  const int oldStart = selStart_, oldLength = selLength_;
  storeSelection(start, length);
  if (selStart_ != oldStart || selLength_ != oldLength) changed();
}

std::string Control::selectedText() const {
  // The selection counts code points, not bytes, so the text is decoded before cutting. The bounds
  // are checked again because text() is virtual and may return something other than what the
  // selection was set on.
  const std::u32string chars = utf8::decode(text());
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(selStart_), chars.size());
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(selLength_), chars.size() - start);
  return utf8::encode(std::u32string_view(chars).substr(start, length));
}

void Control::applyKey(char32_t) {}

void Control::applyKeyDown(Key, Shift) {}

void Control::changed() { form_.notifyChanged(*this); }

}  // namespace ui
