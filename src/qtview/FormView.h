#pragma once
// The Qt window of one form of the window model.
//
// It builds one widget per control at the control's geometry, observes the
// form and re-renders what changed, and sends what a person does to the
// model first: keys go to Form::pressKey (the model's key preview and
// handlers run, and the model edits the text), a mouse press on a control
// moves the model's focus there (exit and enter handlers run), clicks and
// selections call the control's own click and select. Qt never moves the
// focus by itself: control widgets take no focus of their own, and the Qt
// focus follows the model's.
//
// The controls lie on a canvas of the form's designed size inside a scroll
// area: a screen smaller than the design scrolls (the wheel too), a larger
// one shows the design in its middle. Every focus change, and the window's
// activation (a message box closing), scrolls the focused control whole
// into view.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "qtview/KeyMapping.h"
#include "ui/Form.h"
#include "ui/RenderGuard.h"

class QEventLoop;
class QKeyEvent;
class QMouseEvent;
class QScrollArea;
class QWheelEvent;

namespace qtview {

class ControlView;
class QtFrontEnd;

class FormView : public QWidget, public ui::FormObserver {
 public:
  // A top-level window; owned by (and destroyed with) `owner` when given.
  FormView(QtFrontEnd& frontEnd, ui::Form& form, QWidget* owner);
  ~FormView() override;

  // The model form; nullptr once the model has destroyed it.
  ui::Form* form() const { return form_; }
  QtFrontEnd& frontEnd() const { return frontEnd_; }
  // Called when the model form is going away: the window stops observing
  // it and touches it no more.
  void detachForm();

  ControlView* viewOf(const ui::Control& control) const;
  // The widget of the control named `name`, or nullptr.
  QWidget* widgetOf(const std::string& name) const;
  // The scroll area around the controls, and the canvas they lie on (the
  // form's client area as designed).
  QScrollArea* scrollArea() const { return scroll_; }
  QWidget* canvas() const { return canvas_; }

  // Renders every control and the form itself from the model.
  void renderAll();
  // Shows the window (maximized, when the form is), brings it to the front
  // and gives it the focus.
  void showWindow();

  // Runs a person's action on the model through the front end (exceptions
  // go to the application's handler), then renders what changed.
  void act(const std::function<void()>& action);

  // Makes a control widget (and everything inside it) report to this
  // window: keys, mouse, focus. Called by the control views.
  void adoptWidget(QWidget* widget, ControlView& view);
  // True while the window writes the model's state into widgets; views
  // ignore their widgets' change signals then.
  bool rendering() const { return render_.rendering(); }

  // The loop of a modal form shown in this window; quit when the model
  // hides the form or gives it a modal result, or when the window goes.
  void setModalLoop(QEventLoop* loop);

  // ui::FormObserver
  void controlChanged(ui::Control& control) override;
  void focusChanged(ui::Control* focused) override;
  void formChanged() override;
  void popupRequested(ui::PopupMenu& menu, int x, int y) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void buildControl(ui::Control& control);
  void renderControl(ui::Control& control);
  // The window title and background from the form's caption and colour.
  void renderCaptionAndColour();
  void applyModelFocus();
  // Scrolls every scroll area around the focused control's widget, from
  // the innermost out, so that the whole control shows.
  void scrollFocusIntoView();
  void placeWindow();
  bool handleKey(ControlView* view, QObject* watched, QKeyEvent& event);
  // Whether the focus is in a widget inside `receiver` that no control owns
  // (a grid cell's editor): its keys pass `receiver` on their way up.
  bool typedInEditor(QWidget* receiver) const;
  bool handleClipboardKey(ControlView* view, QKeyEvent& event);
  bool handleMousePress(ControlView& view, QWidget* watched, QMouseEvent& event);
  bool handleMouseRelease(ControlView& view, QObject* watched, QMouseEvent& event);
  void typeIntoModel(const QString& text);
  // The wheel over a control it does not move: the nearest scroll area
  // around the control scrolls instead.
  void scrollAround(QWidget& widget, const QWheelEvent& event);
  // The window's size for a design of `designed` on a screen whose
  // available area is `available`: the design, no larger than the screen.
  static QSize fitted(QSize designed, QSize available);
  // The width of the frame drawn around a window without the system's
  // border, and the window's size for the form's geometry with it.
  int frameWidth() const;
  QSize windowSize(const ui::Geometry& g) const;

  QtFrontEnd& frontEnd_;
  ui::Form* form_;
  QScrollArea* scroll_ = nullptr;
  QWidget* canvas_ = nullptr;
  std::map<const ui::Control*, std::unique_ptr<ControlView>> views_;
  std::map<const QObject*, ControlView*> widgetViews_;
  ui::RenderDepth render_;
  QEventLoop* modalLoop_ = nullptr;
  ControlView* lastFocused_ = nullptr;  // the view the model's focus was last in
  bool building_ = false;
  bool placing_ = false;  // placeWindow fits the form to the screen
  ui::Geometry placed_;  // the form's geometry the window last followed
};

}  // namespace qtview
