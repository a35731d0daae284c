#pragma once
// The frame a front end draws around the window of a form that has no
// border of the system's (BorderStyle = bsNone, as the column-map dialog),
// so that the window stands apart from the one behind it.
#include "ui/Color.h"
#include "ui/Form.h"

namespace ui {

// Its width on each side, in pixels; none when the system draws the border.
inline int ownFrameWidth(const Form& form) { return form.borderless() ? 2 : 0; }

inline constexpr Color kOwnFrameColor{90, 90, 90};

}  // namespace ui
