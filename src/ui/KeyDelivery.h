#pragma once
// Delivering a person's key to the model and learning what became of it:
// what a front end needs when a native widget does some of a key's editing
// itself (a date picker's date parts, a list's arrows) once the model's
// handlers let the key through.
#include "ui/Form.h"

namespace ui {

// One key as the model takes it: the virtual key for the key-down handlers
// and, for keys that produce one, the character for the key-press handlers.
struct KeyStroke {
  Key key = Key::None;
  Shift shift;
  char32_t ch = 0;
};

// What the model's handlers left of a key on its way to the focused
// control's own editing.
struct KeyOutcome {
  Control* target = nullptr;  // the control that had the focus
  bool reachedEditing = false;  // no handler dropped the key
  KeyStroke key;                // the key as the handlers left it
};

// Presses the key on the form as a person does (Form::pressKey) and reports
// whether it got through the key preview and the control's handlers to the
// control's own editing, and in what form.
KeyOutcome deliverKey(Form& form, const KeyStroke& key);

// Arrows, Home, End, Page Up and Page Down: keys that move the caret or the
// selection of a widget but never change a value by themselves.
bool isNavigationKey(Key key);

}  // namespace ui
