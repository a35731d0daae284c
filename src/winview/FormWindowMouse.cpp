// The Win32 form window's mouse presses and releases on controls: the
// model's focus moves first, then the control's own mouse events.
#include "winview/FormWindow.h"

#include "winview/ControlWindow.h"
#include "winview/Dpi.h"
#include "winview/KeyMapping.h"
#include "winview/MouseMapping.h"
#include "winview/WinFrontEnd.h"

namespace winview {

bool FormWindow::mousePress(ControlWindow& view, HWND hwnd, UINT msg, LPARAM lp) {
  ui::Control& c = view.control();
  if (msg == WM_MBUTTONDOWN && view.modelEditsText()) return true;
  const std::optional<ui::MouseButton> button = buttonOf(msg);
  if (!button) return false;
  if (*button == ui::MouseButton::Left && c.canFocus() && c.showing() && c.effectivelyEnabled() &&
      form_->focused() != &c) {
    const ui::NestedLoopWatch loops(frontEnd_.nestedLoops());
    act([&c] { c.setFocus(); });
    if (!form_) return true;
    // The exit or enter handlers moved the focus elsewhere or asked the
    // person something: this press is spent.
    if (form_->focused() != &c || loops.loopRan()) return true;
  }
  if (!view.hwnd()) return true;
  POINT at = pointOf(lp);
  MapWindowPoints(hwnd, view.hwnd(), &at, 1);
  // The model's coordinates are the form file's.
  at = POINT{toDesign(at.x), toDesign(at.y)};
  const ui::Shift shift = currentShift();
  if (msg == WM_LBUTTONDBLCLK) {
    if (c.onDblClick) act([&c] { c.onDblClick(c); });
  } else if (c.onMouseDown) {
    act([&] { c.onMouseDown(c, *button, shift, at.x, at.y); });
  }
  return !form_;
}

bool FormWindow::mouseRelease(ControlWindow& view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // The control's own release first: a button's or a check box's click
  // (the model's click) comes before the mouse-up event, as in the Windows
  // toolkit.
  result = view.callNative(hwnd, msg, wp, lp);
  if (!form_ || !IsWindow(hwnd) || !view.hwnd()) return true;
  ui::Control& c = view.control();
  const std::optional<ui::MouseButton> button = buttonOf(msg);
  POINT at = pointOf(lp);
  MapWindowPoints(hwnd, view.hwnd(), &at, 1);
  // The model's coordinates are the form file's.
  at = POINT{toDesign(at.x), toDesign(at.y)};
  RECT inside;
  GetClientRect(view.hwnd(), &inside);
  if (msg == WM_LBUTTONUP && c.kind() == ui::ControlKind::Label && PtInRect(&inside, at))
    act([&c] { static_cast<ui::Label&>(c).click(); });
  if (!form_) return true;
  if (button && c.onMouseUp) {
    const ui::Shift shift = currentShift();
    act([&] { c.onMouseUp(c, *button, shift, at.x, at.y); });
  }
  if (form_ && form_->focused() == &c) view.pushSelection();
  return true;
}

}  // namespace winview
