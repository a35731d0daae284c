#pragma once
// The Win32 window (a standard control) mirroring one control of the window
// model.
//
// A control window only shows the model's state: render() reads the
// control and writes the window. What a person does on it reaches the
// model through the FormWindow: every window of a control is subclassed,
// and its keys, mouse presses and wheel go to the FormWindow first; the
// notifications the control sends its container (WM_COMMAND, WM_NOTIFY)
// reach the view through command() and notify().
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/KeyDelivery.h"
#include "winview/Win32.h"

namespace winview {

class FormWindow;

class ControlWindow {
 public:
  ControlWindow(FormWindow& form, ui::Control& control);
  virtual ~ControlWindow();
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  ui::Control& control() const { return control_; }
  FormWindow& formWindow() const { return form_; }
  // The window standing for the control (nullptr for controls without one,
  // such as popup menus, or once the windows are gone).
  HWND hwnd() const { return hwnd_; }
  // Where the windows of contained controls go (a scroll box's inner area).
  virtual HWND childArea() const { return hwnd_; }

  // Makes the windows; called once by the FormWindow after construction.
  void create(HWND parent);
  // Reads the whole state of the control into its windows.
  void render();

  // Whether the native control does the editing of this key itself once
  // the model's handlers let it through (a date picker's date parts, a
  // list's opening). Keys it does not edit are the model's alone.
  virtual bool editsNatively(const ui::KeyStroke& key) const;
  // Copies the native caret and selection into the model, so the model's
  // editing of the next key happens where the person sees the caret.
  virtual void pushSelection() {}
  // Whether the model does the text editing of this control (edits): the
  // native control never edits its own text.
  virtual bool modelEditsText() const { return false; }
  // The selected text, for copying to the clipboard.
  virtual std::wstring selectedText() const { return {}; }
  // The model form is going away, or the windows went: let go of both.
  virtual void detach();

  // A notification the control's window sent its container (WM_COMMAND).
  virtual void command(HWND from, UINT code);
  // A WM_NOTIFY from the control's window; true when handled.
  virtual bool notify(const NMHDR& header, LRESULT& result);
  // A message to one of the control's windows, before the form's own
  // handling of keys and mouse; true when handled (result given).
  virtual bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // WM_CTLCOLOR* for one of the control's windows: sets the colours of the
  // device context and gives the background brush.
  virtual HBRUSH colours(HDC dc, HWND window);
  // Paints a window of the front end's own classes (panels, the chart).
  virtual void paint(HDC dc, const RECT& client);

  // The colour the control's contained controls and its transparent parts
  // are drawn on: its own for containers, else its container's.
  COLORREF background() const;
  // The colour of what holds the control (its container, or the form).
  COLORREF containerBackground() const;
  // The native window procedure of one of the control's windows.
  LRESULT callNative(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) const;
  // The window that takes the keyboard focus for the control.
  virtual HWND focusWindow() const { return hwnd_; }
  // Lets the native control act on a key the model's handlers let
  // through (editsNatively); the grid turns some of them into its own.
  virtual LRESULT nativeKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return callNative(hwnd, msg, wp, lp); }

 protected:
  virtual HWND createWindow(HWND parent) = 0;
  // The kind's own state (text, checked, items ...).
  virtual void renderState() = 0;
  // Whether the control paints the model's colour as its background.
  virtual bool paintsBackground() const { return true; }
  // Where the control's window lies in its container, docking included.
  virtual RECT placement() const;
  // A window of a standard class at the control's place, with the
  // control's font, reporting to this view.
  HWND makeWindow(const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND parent, const wchar_t* text = L"");
  // Subclasses another window of the control so that it reports here.
  void adopt(HWND hwnd);

  FormWindow& form_;
  ui::Control& control_;

 private:
  void renderCommon();
  HWND hwnd_ = nullptr;
  std::vector<HWND> adopted_;
  RECT placed_{-1, -1, -1, -1};
  bool bold_ = false;
  ui::Color colour_, fontColour_;
  std::string hint_;
  bool renderedOnce_ = false;
};

// The view for a control of the given kind.
std::unique_ptr<ControlWindow> makeControlWindow(FormWindow& form, ui::Control& control);

}  // namespace winview
