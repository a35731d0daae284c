#pragma once
// What a Win32 mouse message says in the window model's terms.
#include <optional>

#include "ui/Events.h"
#include "winview/Win32.h"

namespace winview {

// The button of a press, release or double-click message; nullopt for
// other messages.
std::optional<ui::MouseButton> buttonOf(UINT msg);

// The point a mouse message's LPARAM holds, in the receiving window's
// coordinates.
inline POINT pointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

}  // namespace winview
