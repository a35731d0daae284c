#pragma once
// The Win32 window of one form of the window model.
//
// It makes one standard control per model control at the control's
// geometry, observes the form and renders what changed, and sends what a
// person does to the model first: keys go to Form::pressKey (the model's
// key preview and handlers run, and the model edits the text), a mouse
// press on a control moves the model's focus there (exit and enter
// handlers run), clicks and selections call the control's own click and
// select. The native focus follows the model's.
//
// The controls lie on a canvas of the form's designed size inside a
// viewport with scroll bars: a screen smaller than the design scrolls (the
// wheel too), a larger one shows the design in its middle. A form without
// the system's border gets a thin frame of its own.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/Form.h"
#include "ui/RenderGuard.h"
#include "ui/KeyDelivery.h"
#include "winview/Win32.h"

namespace winview {

class ControlWindow;
class WinFrontEnd;

// The scroll position along one direction that shows [low, high) of the
// contents in a page of `page` pixels, moved as little as it takes, with a
// margin of a few pixels where there is room.
void keepInSight(LONG& position, LONG low, LONG high, LONG page);

class FormWindow : public ui::FormObserver {
 public:
  // A top-level window owned by `owner` (a window of the host) when given.
  FormWindow(WinFrontEnd& frontEnd, ui::Form& form, HWND owner);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  ui::Form* form() const { return form_; }
  WinFrontEnd& frontEnd() const { return frontEnd_; }
  HINSTANCE instance() const;
  // The top-level window, the viewport that scrolls and the canvas the
  // controls lie on (the form's client area as designed).
  HWND hwnd() const { return frame_; }
  HWND viewport() const { return viewport_; }
  HWND canvas() const { return canvas_; }
  HWND owner() const { return owner_; }
  // The tooltips of the controls' hints.
  HWND tooltips() const { return tooltips_; }
  // Shows `hint` over the window when the mouse rests on it (none when
  // empty).
  void setHint(HWND window, const std::string& hint);
  // Called when the model form is going away: the window stops observing
  // it and touches it no more.
  void detachForm();

  ControlWindow* viewOf(const ui::Control& control) const;
  // The window of the control named `name`, or nullptr.
  HWND windowOf(const std::string& name) const;
  // The form's colour, which the canvas is painted with.
  COLORREF background() const;

  // Renders every control and the form itself from the model.
  void renderAll();
  // Shows the window (maximized, when the form is), brings it to the front
  // and gives it the focus.
  void showWindow();
  void hideWindow();

  // Runs a person's action on the model through the front end.
  void act(const std::function<void()>& action);
  // True while the window writes the model's state into controls; views
  // ignore their controls' notifications then.
  bool rendering() const { return render_.rendering(); }

  // A modal form's loop runs while this is set (the front end's).
  void setModal(bool modal) { modal_ = modal; }

  // Called by the views: a window of theirs reports to them from now on,
  // or is gone.
  void registerWindow(HWND hwnd, ControlWindow& view);
  void windowGone(HWND hwnd);
  // A message to a control's window (subclassed); true when handled.
  bool controlMessage(ControlWindow& view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // A message to a window of the front end's container class (the
  // viewport, the canvas, panels, group boxes, scroll boxes).
  bool containerMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // A message to the top-level window.
  LRESULT frameMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // Moves the viewport's canvas by a scroll bar or wheel.
  void scrollViewport(int bar, int code);
  // Scrolls every scroll box around the control's window, innermost
  // first, then the viewport, so that the window shows whole (with a small
  // margin where there is room).
  void scrollIntoView(const ControlWindow& view);

  // ui::FormObserver
  void controlChanged(ui::Control& control) override;
  void focusChanged(ui::Control* focused) override;
  void formChanged() override;
  void popupRequested(ui::PopupMenu& menu, int x, int y) override;

 private:
  void build();
  void buildControl(ui::Control& control);
  void renderControl(ui::Control& control);
  void renderCaption();
  void applyModelFocus();
  void placeWindow();
  void layoutViewport();
  RECT windowRectFor(const ui::Geometry& g) const;
  int frameWidth() const;
  bool keyDown(ControlWindow* view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  bool character(ControlWindow* view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  bool dispatchKey(ControlWindow* view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const ui::KeyStroke& key,
                   LRESULT& result);
  bool clipboardKey(ControlWindow* view, WPARAM wp, ui::Shift shift);
  void typeIntoModel(const std::wstring& text);
  bool mousePress(ControlWindow& view, HWND hwnd, UINT msg, LPARAM lp);
  bool mouseRelease(ControlWindow& view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void wheel(ControlWindow* view, WPARAM wp, LPARAM lp);
  ControlWindow* viewOfWindow(HWND hwnd) const;

  WinFrontEnd& frontEnd_;
  ui::Form* form_;
  HWND owner_;
  HWND frame_ = nullptr;
  HWND viewport_ = nullptr;
  HWND canvas_ = nullptr;
  HWND tooltips_ = nullptr;
  std::map<const ui::Control*, std::unique_ptr<ControlWindow>> views_;
  std::map<HWND, ControlWindow*> windowViews_;
  ui::RenderDepth render_;
  bool building_ = false;
  bool destroying_ = false;
  bool modal_ = false;
  bool wasShown_ = false;
  POINT scroll_{0, 0};
  bool placing_ = false;  // placeWindow fits the form to the work area
  wchar_t pendingHighSurrogate_ = 0;
  ControlWindow* lastFocused_ = nullptr;
  ui::Geometry placed_;
};

}  // namespace winview
