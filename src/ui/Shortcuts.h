#pragma once
// A window's keys: the one table a window's shortcuts are bound from
// (Form::setShortcuts) and its help, "Ajuda", is made from (F1), so the
// help lists what the keys do and nothing else.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Events.h"

namespace ui {

class Control;
class Form;

// One key a window answers. It runs before the window's other key
// handlers, whatever the window's key preview, when the focus is anywhere in
// the window or, with `control` set, only in that control. A row without
// modifiers takes the key with any Shift, Ctrl or Alt held; one with
// modifiers only with exactly those. `run` may set the key to Key::None so
// that no other handler sees it; left as it is, the key goes on to the
// window's and the control's own handlers.
struct Shortcut {
  Shortcut(Key k, std::string text, std::function<void(Key& key)> action)
      : key(k), does(std::move(text)), run(std::move(action)) {}
  // The row, working only in the named control.
  Shortcut in(std::string controlName) && {
    control = std::move(controlName);
    return std::move(*this);
  }

  Key key = Key::None;
  Shift shift;
  std::string control;  // the control the key works in; empty: the whole window
  std::string does;     // what it does (and where), as "Ajuda" lists it
  std::function<void(Key& key)> run;
};

// The key as the help names it: "F5", "Esc", "Enter", "Shift+Tab", "Alt+G".
std::string keyText(Key key, Shift shift = {});

// Whether the row takes the key pressed with `shift` in `focused`.
bool takes(const Shortcut& row, Key key, Shift shift, const Control* focused);

// A line of "Ajuda": the key and what it does.
struct HelpLine {
  std::string keys;
  std::string does;
};

// What "Ajuda" lists for the window as it shows now: every row of its
// table (its text says where the key works when it works in one control),
// then each Alt letter of a showing button or label (Form::mnemonics), once
// for the control that takes it.
std::vector<HelpLine> helpLines(const Form& window);

}  // namespace ui
