// The Qt form window's mouse presses and releases on controls: the
// model's focus moves first, then the control's own mouse events.
#include "qtview/FormView.h"

#include <QMouseEvent>
#include <QPointer>

#include "qtview/ControlView.h"
#include "qtview/QtFrontEnd.h"

namespace qtview {

namespace {

ui::Shift shiftOf(Qt::KeyboardModifiers m) {
  ui::Shift s;
  s.shift = m.testFlag(Qt::ShiftModifier);
  s.ctrl = m.testFlag(Qt::ControlModifier);
  s.alt = m.testFlag(Qt::AltModifier);
  return s;
}

std::optional<ui::MouseButton> buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return ui::MouseButton::Left;
    case Qt::RightButton: return ui::MouseButton::Right;
    case Qt::MiddleButton: return ui::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

bool FormView::handleMousePress(ControlView& view, QWidget* watched, QMouseEvent& event) {
  ui::Control& c = view.control();
  if (event.button() == Qt::MiddleButton && view.modelEditsText()) return true;  // no pasting of the X selection
  const std::optional<ui::MouseButton> button = buttonOf(event.button());
  if (!button) return false;
  if (event.button() == Qt::LeftButton && c.canFocus() && c.showing() && c.effectivelyEnabled() &&
      form_->focused() != &c) {
    const ui::NestedLoopWatch loops(frontEnd_.nestedLoops());
    act([&c] { c.setFocus(); });
    if (!form_) return true;
    // The exit or enter handlers moved the focus elsewhere or asked the
    // person something: this press is spent.
    if (form_->focused() != &c || loops.loopRan()) return true;
  }
  if (!view.widget()) return false;
  const QPoint at = watched->mapTo(view.widget(), event.position().toPoint());
  const ui::Shift shift = shiftOf(event.modifiers());
  if (event.type() == QEvent::MouseButtonDblClick) {
    if (c.onDblClick) act([&c] { c.onDblClick(c); });
  } else if (c.onMouseDown) {
    act([&] { c.onMouseDown(c, *button, shift, at.x(), at.y()); });
  }
  return !form_;
}

bool FormView::handleMouseRelease(ControlView& view, QObject* watched, QMouseEvent& event) {
  // The widget's own release first: a button's or a check box's click (the
  // model's click) comes before the mouse-up event, as in the Windows
  // toolkit.
  QPointer<QObject> alive(watched);
  static_cast<QObject*>(watched)->event(&event);
  if (!form_ || !alive || !view.widget()) return true;
  ui::Control& c = view.control();
  const std::optional<ui::MouseButton> button = buttonOf(event.button());
  const QPoint at = static_cast<QWidget*>(watched)->mapTo(view.widget(), event.position().toPoint());
  if (event.button() == Qt::LeftButton && c.kind() == ui::ControlKind::Label && view.widget()->rect().contains(at))
    act([&c] { static_cast<ui::Label&>(c).click(); });
  if (!form_) return true;
  if (button && c.onMouseUp) {
    const ui::Shift shift = shiftOf(event.modifiers());
    act([&] { c.onMouseUp(c, *button, shift, at.x(), at.y()); });
  }
  if (form_ && form_->focused() == &c) view.pushSelection();
  return true;
}

}  // namespace qtview
