#pragma once
// Keys, mouse buttons and handler signatures of the window model.
#include <cstdint>
#include <functional>

namespace ui {

class Control;

// Virtual keys seen by key-down handlers. Characters (KeyPress) travel as
// char32_t: 13 Enter, 8 Backspace, 27 Esc, 9 Tab, otherwise the code point.
enum class Key {
  None, Enter, Tab, Escape, Backspace, Delete, Insert,
  Left, Right, Up, Down, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Character,  // a printable key; the character follows in the key press
};

struct Shift {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class MouseButton { Left, Right, Middle };

constexpr char32_t kEnterChar = 13;
constexpr char32_t kBackspaceChar = 8;
constexpr char32_t kEscapeChar = 27;
constexpr char32_t kTabChar = 9;

using NotifyHandler = std::function<void(Control& sender)>;
// May change the key, or set it to 0 to drop it before the control's own editing.
using KeyPressHandler = std::function<void(Control& sender, char32_t& key)>;
// May set key to Key::None to stop further handling.
using KeyDownHandler = std::function<void(Control& sender, Key& key, Shift shift)>;
using MouseHandler = std::function<void(Control& sender, MouseButton button, Shift shift, int x, int y)>;

}  // namespace ui
