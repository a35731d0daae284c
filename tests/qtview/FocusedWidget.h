#pragma once
// The widget a key sent to a form lands on: that of the control the form
// has given the focus, as a person's key press reaches it.
#include <QWidget>

#include "qtview/FormView.h"
#include "ui/Form.h"

namespace qtwindowtest {

inline ui::Control* focusedControlOf(qtview::FormView& view) {
  return view.form() ? view.form()->focused() : nullptr;
}

// The widget of the focused control of `view`'s form; nullptr when no
// control has the focus.
inline QWidget* focusedControlWidgetOf(qtview::FormView& view) {
  ui::Control* c = focusedControlOf(view);
  return c ? view.widgetOf(c->name()) : nullptr;
}

// The same, or the form's window itself when no control has the focus, so
// a key for the window (F1, Escape) still reaches it.
inline QWidget* focusedWidgetOf(qtview::FormView& view) {
  ui::Control* c = focusedControlOf(view);
  return c ? view.widgetOf(c->name()) : &view;
}

}  // namespace qtwindowtest
