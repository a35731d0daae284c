#pragma once
// One Qt widget mirroring one control of the window model.
//
// A view only shows the model's state: render() reads the control and
// writes the widget, with the widget's signals blocked. What a person does
// on the widget reaches the model through the FormView (keys, focus, mouse)
// or through the view's own signal connections (clicks, selections), and
// the widget is rendered from the model again afterwards.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "qtview/KeyMapping.h"
#include "ui/Control.h"

namespace qtview {

class FormView;

class ControlView {
 public:
  ControlView(FormView& form, ui::Control& control);
  virtual ~ControlView();
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  ui::Control& control() const { return control_; }
  FormView& formView() const { return form_; }
  // The widget standing for the control (nullptr for controls without one,
  // such as popup menus).
  QWidget* widget() const { return widget_; }
  // Where the widgets of contained controls go (a scroll box's inner area).
  virtual QWidget* childArea() const { return widget_; }

  // Reads the whole state of the control into the widget.
  void render();

  // Whether the widget does the editing of this key itself once the model's
  // handlers let it through (a date picker's date parts, a list's arrows).
  // Keys it does not edit are the model's alone.
  virtual bool editsNatively(const ModelKey& key) const;
  // Copies the widget's caret and selection into the model, so the model's
  // editing of the next key happens where the person sees the caret.
  virtual void pushSelection() {}
  // Whether the model does the text editing of this control (edits): keys
  // that the model does not know are then swallowed, never left to the
  // widget, so the widget never holds text the model does not have.
  virtual bool modelEditsText() const { return false; }
  // The selected text, for copying to the clipboard.
  virtual QString selectedText() const { return {}; }
  // The model form is going away: let go of every reference into it.
  virtual void detach() {}

 protected:
  // Makes the widget; called once by the FormView after construction.
  virtual QWidget* createWidget(QWidget* parent) = 0;
  // The kind's own state (text, checked, items ...).
  virtual void renderState() = 0;
  // Whether the widget paints the control's colour as its background.
  virtual bool paintsBackground() const;

  FormView& form_;
  ui::Control& control_;

 private:
  friend class FormView;
  void create(QWidget* parent);
  void renderCommon();
  QPointer<QWidget> widget_;
};

// The view for a control of the given kind.
std::unique_ptr<ControlView> makeControlView(FormView& form, ui::Control& control);

}  // namespace qtview
