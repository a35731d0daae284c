/*
 * Splits keyboard input between two messages: keys with a meaning of their own become model
 * keystrokes at key-down, and the rest are left to WM_CHAR.
 */
#include "winview/KeyMapping.h"

namespace winview {

ui::Shift currentShift() {
  ui::Shift s;
  // The high bit means held down; the low bit is just the toggle state.
  s.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  s.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  s.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return s;
}

std::optional<ui::KeyStroke> keyDownStroke(WPARAM virtualKey, ui::Shift shift) {
  ui::KeyStroke k;
  k.shift = shift;
  switch (virtualKey) {
    case VK_RETURN: k.key = ui::Key::Enter; k.ch = ui::kEnterChar; return k;
    case VK_ESCAPE: k.key = ui::Key::Escape; k.ch = ui::kEscapeChar; return k;
    case VK_BACK: k.key = ui::Key::Backspace; k.ch = ui::kBackspaceChar; return k;
    case VK_TAB: k.key = ui::Key::Tab; return k;
    case VK_DELETE: k.key = ui::Key::Delete; return k;
    case VK_INSERT: k.key = ui::Key::Insert; return k;
    case VK_LEFT: k.key = ui::Key::Left; return k;
    case VK_RIGHT: k.key = ui::Key::Right; return k;
    case VK_UP: k.key = ui::Key::Up; return k;
    case VK_DOWN: k.key = ui::Key::Down; return k;
    case VK_HOME: k.key = ui::Key::Home; return k;
    case VK_END: k.key = ui::Key::End; return k;
    case VK_PRIOR: k.key = ui::Key::PageUp; return k;
    case VK_NEXT: k.key = ui::Key::PageDown; return k;
    default: break;
  }
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    // Relies on F1 to F12 being consecutive in ui::Key, as the virtual keys are: VK_F5 - VK_F1 is
    // 4, giving F1 + 4.
    k.key = static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + static_cast<int>(virtualKey - VK_F1));
    return k;
  }
  return std::nullopt;
}

// Line feed is included because Ctrl+Enter produces 10 instead of 13.
bool deliveredWithKeyDown(wchar_t ch) { return ch == 13 || ch == 27 || ch == 8 || ch == 9 || ch == 10; }

}  // namespace winview
