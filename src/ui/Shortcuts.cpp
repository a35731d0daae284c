// A window's shortcut table: matching a key, naming it, and the lines of
// "Ajuda" made from the table and the window's Alt letters.
#include "ui/Shortcuts.h"

#include <cctype>
#include <set>

#include "ui/Form.h"
#include "ui/HelpWindow.h"

namespace ui {

namespace {

std::string nameOf(Key key) {
  switch (key) {
    case Key::Enter: return "Enter";
    case Key::Tab: return "Tab";
    case Key::Escape: return "Esc";
    case Key::Backspace: return "Backspace";
    case Key::Delete: return "Delete";
    case Key::Insert: return "Insert";
    case Key::Left: return "Seta para a esquerda";
    case Key::Right: return "Seta para a direita";
    case Key::Up: return "Seta para cima";
    case Key::Down: return "Seta para baixo";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::PageUp: return "Page Up";
    case Key::PageDown: return "Page Down";
    case Key::F1: return "F1";
    case Key::F2: return "F2";
    case Key::F3: return "F3";
    case Key::F4: return "F4";
    case Key::F5: return "F5";
    case Key::F6: return "F6";
    case Key::F7: return "F7";
    case Key::F8: return "F8";
    case Key::F9: return "F9";
    case Key::F10: return "F10";
    case Key::F11: return "F11";
    case Key::F12: return "F12";
    case Key::None:
    case Key::Character: break;
  }
  // None and Character have no name, so keyText gives only the modifiers for them.
  return "";
}

bool hasModifier(Shift s) { return s.shift || s.ctrl || s.alt; }

}  // namespace

// Modifiers come in a fixed order: F5 with Shift and Ctrl held reads "Ctrl+Shift+F5".
std::string keyText(Key key, Shift shift) {
  std::string text;
  if (shift.ctrl) text += "Ctrl+";
  if (shift.alt) text += "Alt+";
  if (shift.shift) text += "Shift+";
  return text + nameOf(key);
}

bool takes(const Shortcut& row, Key key, Shift shift, const Control* focused) {
  if (row.key != key) return false;
  // A plain F5 row also matches Ctrl+F5, while a Ctrl+F5 row refuses Ctrl+Shift+F5. With both rows
  // in a table, both match Ctrl+F5, so this test alone does not choose between them.
  if (hasModifier(row.shift) &&
      (row.shift.shift != shift.shift || row.shift.ctrl != shift.ctrl || row.shift.alt != shift.alt))
    return false;
  // With nothing focused, only rows for the whole window can match.
  return row.control.empty() || (focused && focused->name() == row.control);
}

std::vector<HelpLine> helpLines(const Form& window) {
  std::vector<HelpLine> lines;
  for (const Shortcut& row : window.shortcuts()) lines.push_back({keyText(row.key, row.shift), row.does});
  // A letter acts on the first control that has it.
  std::set<char32_t> listed;
  for (const Form::Mnemonic& m : window.mnemonics()) {
    // Letters past ASCII are skipped: the text built below narrows the letter to one char, which
    // would not be valid UTF-8. insert() reports false for a letter already listed.
    if (m.letter >= 0x80 || !listed.insert(m.letter).second) continue;
    const std::string shown = withoutMnemonic(m.control->caption());
    const std::string does = m.control->kind() == ControlKind::Button ? "Aciona o botão \"" + shown + "\""
                                                                      : "Vai ao campo \"" + shown + "\"";
    lines.push_back({"Alt+" + std::string(1, static_cast<char>(std::toupper(static_cast<int>(m.letter)))), does});
  }
  return lines;
}

void Form::setShortcuts(std::vector<Shortcut> rows) {
  bool hasHelp = false;
  // An F1 row bound to one control does not count as the window's help, so the default row is
  // still added.
  for (const Shortcut& row : rows) hasHelp = hasHelp || (row.key == Key::F1 && row.control.empty());
  // Going in front makes F1 the first line of the help. The callback holds a pointer to this form,
  // so the row must not outlive it.
  if (!hasHelp)
    rows.insert(rows.begin(), Shortcut(Key::F1, "Abre esta ajuda: as teclas da janela", [this](Key& key) {
                  key = Key::None;
                  showHelp(*this);
                }));
  // Replaces the earlier table whole; nothing is merged.
  shortcuts_ = std::move(rows);
}

}  // namespace ui
