/*
 * Maps the down, up and double-click messages of the left, right and middle buttons to the button
 * alone; moves, the wheel and the X buttons give nullopt.
 */
#include "winview/MouseMapping.h"

namespace winview {

std::optional<ui::MouseButton> buttonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return ui::MouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return ui::MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return ui::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace winview
