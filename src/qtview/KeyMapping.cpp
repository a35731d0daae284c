/*
 * Turns a Qt key press into the window model's key stroke in two steps. Keys with a name of their
 * own are looked up first and keep their modifiers; what remains counts as typing only if it
 * yields one printable character without control or Alt. Anything else gives nullopt.
 */
#include "qtview/KeyMapping.h"

#include <QKeyEvent>

namespace qtview {

namespace {

std::optional<ui::Key> virtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ui::Key::Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return ui::Key::Tab;
    case Qt::Key_Escape: return ui::Key::Escape;
    case Qt::Key_Backspace: return ui::Key::Backspace;
    case Qt::Key_Delete: return ui::Key::Delete;
    case Qt::Key_Insert: return ui::Key::Insert;
    case Qt::Key_Left: return ui::Key::Left;
    case Qt::Key_Right: return ui::Key::Right;
    case Qt::Key_Up: return ui::Key::Up;
    case Qt::Key_Down: return ui::Key::Down;
    case Qt::Key_Home: return ui::Key::Home;
    case Qt::Key_End: return ui::Key::End;
    case Qt::Key_PageUp: return ui::Key::PageUp;
    case Qt::Key_PageDown: return ui::Key::PageDown;
    default: break;
  }
  // Counts on F1 to F12 being consecutive in both enums: F5 lies 4 after Qt::Key_F1, so it becomes
  // ui::Key::F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + (qtKey - Qt::Key_F1));
  return std::nullopt;
}

}  // namespace

std::optional<ModelKey> toModelKey(const QKeyEvent& event) {
  ModelKey k;
  const Qt::KeyboardModifiers mods = event.modifiers();
  // Qt reports Shift+Tab as Key_Backtab, which virtualKey folds into Tab; the shift flag is what
  // still tells the direction.
  k.shift.shift = mods.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
  k.shift.ctrl = mods.testFlag(Qt::ControlModifier);
  k.shift.alt = mods.testFlag(Qt::AltModifier);

  // Comes before the shortcut test below, so Ctrl+Home or Alt+F4 still yields a key.
  if (auto vk = virtualKey(event.key())) {
    k.key = *vk;
    switch (k.key) {
      case ui::Key::Enter: k.ch = ui::kEnterChar; break;
      case ui::Key::Escape: k.ch = ui::kEscapeChar; break;
      case ui::Key::Backspace: k.ch = ui::kBackspaceChar; break;
      default: break;
    }
    return k;
  }
  // A printable character; control and Alt combinations are shortcuts,
  // not typing.
  if (k.shift.ctrl || k.shift.alt) return std::nullopt;
  // Counted in code points, so a character stored as a surrogate pair is still one. Empty text,
  // control characters below 0x20 and 0x7F are refused.
  const QList<uint> codePoints = event.text().toUcs4();
  if (codePoints.size() != 1 || codePoints.front() < 0x20 || codePoints.front() == 0x7F)
    return std::nullopt;
  k.key = ui::Key::Character;
  k.ch = static_cast<char32_t>(codePoints.front());
  return k;
}

}  // namespace qtview
