#pragma once
// Translation of Qt key events into the window model's keys.
#include <optional>

#include "ui/Events.h"

class QKeyEvent;

namespace qtview {

// One key as the model takes it: the virtual key for the key-down handlers
// and, for keys that produce one, the character for the key-press handlers.
struct ModelKey {
  ui::Key key = ui::Key::None;
  ui::Shift shift;
  char32_t ch = 0;
};

// The model's form of a Qt key press; nullopt for keys the model does not
// know (a modifier alone, media keys ...), which the widget may keep.
std::optional<ModelKey> toModelKey(const QKeyEvent& event);

// Arrows, Home, End, Page Up and Page Down: keys that move the caret or the
// selection of a widget but never change a value by themselves.
bool isNavigationKey(ui::Key key);

}  // namespace qtview
