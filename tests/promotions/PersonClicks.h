#pragma once
// A person's mouse click on a control of the window model, as the front end
// delivers it: the focus moves there first (for a control that takes it),
// then the mouse-down event, the control's own click, the mouse-up event,
// each as one event of the message loop (errors go to the window's error
// handler).
#include "ui/Controls.h"
#include "ui/ExceptionHandler.h"

namespace testperson {

inline void clickWithMouse(ui::Control& c) {
  if (c.canFocus() && c.showing() && c.effectivelyEnabled() && !c.focused()) ui::runEvent([&] { c.setFocus(); });
  if (c.onMouseDown) ui::runEvent([&] { c.onMouseDown(c, ui::MouseButton::Left, {}, 2, 2); });
  ui::runEvent([&] {
    if (auto* box = dynamic_cast<ui::CheckBox*>(&c)) box->click();
    else if (auto* button = dynamic_cast<ui::Button*>(&c)) button->click();
    else if (auto* label = dynamic_cast<ui::Label*>(&c)) label->click();
    else if (c.onClick) c.onClick(c);
  });
  if (c.onMouseUp) ui::runEvent([&] { c.onMouseUp(c, ui::MouseButton::Left, {}, 2, 2); });
}

}  // namespace testperson
