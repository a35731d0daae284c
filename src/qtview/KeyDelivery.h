#pragma once
// Delivering a person's key to the model and learning what became of it.
#include "qtview/KeyMapping.h"
#include "ui/Form.h"

namespace qtview {

// What the model's handlers left of a key on its way to the focused
// control's own editing.
struct KeyOutcome {
  ui::Control* target = nullptr;  // the control that had the focus
  bool reachedEditing = false;    // no handler dropped the key
  ModelKey key;                   // the key as the handlers left it
};

// Presses the key on the form as a person does (Form::pressKey) and reports
// whether it got through the key preview and the control's handlers to the
// control's own editing, and in what form. Widgets that do some editing
// themselves (a date picker's date parts, a list's arrows) follow the
// model's verdict.
KeyOutcome deliverKey(ui::Form& form, const ModelKey& key);

}  // namespace qtview
