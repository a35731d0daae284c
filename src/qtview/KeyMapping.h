#pragma once
// Translation of Qt key events into the window model's keys.
#include <optional>

#include "ui/KeyDelivery.h"

class QKeyEvent;

namespace qtview {

using ModelKey = ui::KeyStroke;
using ui::isNavigationKey;

// The model's form of a Qt key press; nullopt for keys the model does not
// know (a modifier alone, media keys ...), which the widget may keep.
std::optional<ModelKey> toModelKey(const QKeyEvent& event);

}  // namespace qtview
