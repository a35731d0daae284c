#pragma once
// Waiting for a window's picture to be ready: its first paint after the
// call, not a guessed delay.
#include <QWidget>
#include <functional>

namespace host {

// Asks `window` to repaint and calls `then(true)` from the event loop once
// the paint has been handled (the window and its children drawn), or
// `then(false)` when no paint came within `limitMs` (a hidden window, a
// platform that does not paint). Called once.
void whenPainted(QWidget& window, std::function<void(bool painted)> then, int limitMs = 10000);

}  // namespace host
