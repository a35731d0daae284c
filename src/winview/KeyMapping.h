#pragma once
// Translation of Win32 keyboard messages into the window model's keys.
#include <optional>

#include "ui/KeyDelivery.h"
#include "winview/Win32.h"

namespace winview {

// The shift keys held now.
ui::Shift currentShift();

// The model's key for a key-down message's virtual key (Enter, Tab, Esc,
// Backspace with their characters; Delete, arrows, F-keys ...); nullopt for
// keys that type a character (it arrives as WM_CHAR) or that the model does
// not know.
std::optional<ui::KeyStroke> keyDownStroke(WPARAM virtualKey, ui::Shift shift);

// Whether a character message is one of the characters that keyDownStroke
// already delivered with its key (Enter 13, Esc 27, Backspace 8, Tab 9).
bool deliveredWithKeyDown(wchar_t ch);

}  // namespace winview
