#pragma once
// A window of the model: named controls, focus, tab order, key preview.
//
// Focus moves are synchronous: setFocus runs the old control's own
// finishing of its text (Control::finishEditing) and its onExit, then
// the onExit of the containers it leaves (innermost first), the onEnter of
// the containers the new control lies in that the old did not (outermost
// first), then the new control's onEnter. Handlers may move the focus again;
// such a nested move waits until the running move has finished, then runs
// the same way; several run in the order asked, and the last one wins. An
// exception from an onExit cancels the move (the focus stays) and every move
// waiting; it propagates to the caller.
//
// Code may focus any control, also one that is disabled, hidden or not a
// tab stop; a person's moves (Tab, and the front ends) reach only tab stops
// that can take the focus. Hiding or disabling the focused control leaves
// the focus where it is.
//
// A person's key (pressKey): the form's onKeyDown (key preview) runs first,
// then the control's onKeyDown; for keys that produce a character (Enter 13,
// Backspace 8, Esc 27, printable characters) the form's onKeyPress, then the
// control's onKeyPress, which may change or drop it (0), then the control's
// own editing (applyKey) on the control that received the key, even when a
// handler moved the focus meanwhile. Tab and Shift+Tab move the focus to the
// next or previous tab stop after the key-down handlers, unless dropped.
// Other keys (Delete, arrows, F-keys) go, after the key-down handlers, to the
// receiving control's applyKeyDown. The form's own handlers run only with
// key preview on, or when no control has the focus (the form receives the
// key itself). Before all of these, the form's shortcut table
// (ui/Shortcuts.h) takes the keys it has a row for; F1 opens "Ajuda".
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Shortcuts.h"

namespace ui {

class FrontEnd;

// What the form tells a front end that mirrors it.
class FormObserver {
 public:
  virtual ~FormObserver() = default;
  virtual void controlChanged(Control& control) = 0;
  virtual void focusChanged(Control* focused) = 0;
  virtual void formChanged() = 0;  // caption, visibility, active state
  virtual void popupRequested(PopupMenu&, int, int) {}
  // The form is being destroyed (observers still attached are told, then
  // dropped).
  virtual void formDestroyed(Form&) {}
};

class UnknownControl : public std::runtime_error {
 public:
  explicit UnknownControl(const std::string& name);
};

class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& c);
  Geometry geometry() const { return geometry_; }
  // A change of size moves and stretches the controls anchored to the
  // right or bottom edge (Control::anchors).
  void setGeometry(Geometry g);
  // The smallest size the window may be fitted to (0: its design size, it
  // never shrinks).
  int minWidth() const { return minWidth_; }
  int minHeight() const { return minHeight_; }
  void setMinimumSize(int width, int height) { minWidth_ = width, minHeight_ = height; }
  // The room a screen gives the window's inside: a window designed larger
  // shrinks to it, not below its minimum size, its anchored controls
  // following; given more room it grows back, up to its design size (its
  // size when first fitted). What stays larger than the room scrolls.
  void fitWithin(int width, int height);
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; notifyForm(); }
  bool maximized() const { return maximized_; }
  void setMaximized(bool m) { maximized_ = m; notifyForm(); }
  bool borderless() const { return borderless_; }
  void setBorderless(bool b) { borderless_ = b; notifyForm(); }
  bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool v) { keyPreview_ = v; }
  // A fixed dialog frame (as opposed to a sizeable window), and placement
  // in the middle of the window that opens it.
  bool dialogBorder() const { return dialogBorder_; }
  void setDialogBorder(bool v) { dialogBorder_ = v; notifyForm(); }
  bool centered() const { return centered_; }
  void setCentered(bool v) { centered_ = v; notifyForm(); }

  // Creates a control owned by the form; names are unique and not empty
  // (throws std::invalid_argument otherwise).
  template <class T, class... Args>
  T& add(const std::string& name, Args&&... args) {
    auto c = std::make_unique<T>(*this, name, std::forward<Args>(args)...);
    T& ref = *c;
    adopt(std::move(c));
    return ref;
  }

  // Lookup by exact name; throws UnknownControl when absent or of another kind.
  Control& control(const std::string& name) const;
  Control* find(const std::string& name) const;  // nullptr when absent
  template <class T>
  T& get(const std::string& name) const {
    auto* p = dynamic_cast<T*>(&control(name));
    if (!p) throw UnknownControl(name);
    return *p;
  }
  NumericEdit& num(const std::string& name) const { return get<NumericEdit>(name); }
  Label& label(const std::string& name) const { return get<Label>(name); }
  CheckBox& check(const std::string& name) const { return get<CheckBox>(name); }
  Edit& edit(const std::string& name) const { return get<Edit>(name); }
  // Every control in creation order.
  const std::vector<Control*>& controls() const { return order_; }

  // Focus.
  Control* focused() const { return focused_; }
  void setFocus(Control* c);  // nullptr removes the focus (runs onExit)
  // The next (or previous) control in tab order after `from` that is a tab
  // stop, can take the focus, and is showing and enabled; wraps around.
  // `from` nullptr starts before the first (after the last going backwards).
  Control* nextTabStop(Control* from, bool forward = true) const;
  // The Alt letters of the window as it shows now: each showing button and
  // each showing label with a focus control whose caption has a mnemonic,
  // in creation order.
  struct Mnemonic {
    char32_t letter = 0;
    Control* control = nullptr;  // a Button or a Label
  };
  std::vector<Mnemonic> mnemonics() const;
  // Alt and `letter`: the first of the mnemonics with that letter that can
  // act: a label moves the focus to its focus control, when that control
  // can take the focus; an enabled button is clicked. Returns whether one
  // took the letter.
  bool pressMnemonic(char32_t letter);
  void selectNext(Control* from, bool forward = true);
  // Controls in tab order: sorted by container, then tabOrder within a container.
  std::vector<Control*> tabSequence() const;
  // Finishes the edit in progress in the focused control as leaving it
  // would (its finishEditing, then its onExit) while the focus stays: a
  // command key or button acts on what the window then shows. The next move
  // away from the control does not run its onExit again unless a key
  // reached the control in between. Does nothing without a focused control,
  // or when its text is still what it was as the focus entered it (nothing
  // is being edited).
  void finishEdit();

  // The window's keys (ui/Shortcuts.h): replaces the table. Unless the
  // table has a row for F1, one is put first that opens "Ajuda" over the
  // window, listing the table and the window's Alt letters (ui/HelpWindow.h).
  void setShortcuts(std::vector<Shortcut> rows);
  const std::vector<Shortcut>& shortcuts() const { return shortcuts_; }

  // A person's input.
  void pressKey(Key key, Shift shift = {}, char32_t ch = 0);
  void typeChar(char32_t ch);             // a printable key
  void typeText(const std::string& utf8);  // each character as typeChar

  // Visibility and activation; the front end calls activate() when the
  // window becomes the active one. Hiding an active form deactivates it.
  // Showing a form runs onShow, then gives the focus to its first tab stop
  // when nothing has the focus yet.
  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool active() const { return active_; }
  // Runs onActivate when the form was not active. An activation asked for
  // while the form's own onActivate runs (a box it shows closes) only marks
  // the form active again, so the handler does not run into itself.
  void activate();
  // Runs onDeactivate when the form was active.
  void deactivate();
  // Close: runs onClose, hides; modal forms end their modal loop.
  void close();
  int modalResult() const { return modalResult_; }
  // Nonzero on a visible (modal) form closes it (see close). Front ends
  // reset it to 0 when a modal loop starts.
  void setModalResult(int r);

  // Showing through the front end of this process (ui/FrontEnd.h).
  void show();
  int showModal();

  // Form events.
  std::function<void(Form&)> onCreate, onActivate, onShow, onClose, onDeactivate;
  std::function<void(Form&, Key&, Shift)> onKeyDown;
  std::function<void(Form&, char32_t&)> onKeyPress;

  // Handlers by name, for the form file's event bindings (ui/FormFile.h).
  // Binding a name again replaces the handler; lookups give nullptr for a
  // name not bound.
  using AnyHandler = std::function<void(Control&)>;
  void bindHandler(const std::string& name, NotifyHandler h);
  void bindKeyPress(const std::string& name, KeyPressHandler h);
  void bindKeyDown(const std::string& name, KeyDownHandler h);
  void bindMouse(const std::string& name, MouseHandler h);
  const NotifyHandler* handler(const std::string& name) const;
  const KeyPressHandler* keyPressHandler(const std::string& name) const;
  const KeyDownHandler* keyDownHandler(const std::string& name) const;
  const MouseHandler* mouseHandler(const std::string& name) const;
  // The form's own events (OnActivate, OnClose, OnKeyDown ... of the file).
  using FormHandler = std::function<void(Form&)>;
  using FormKeyDownHandler = std::function<void(Form&, Key&, Shift)>;
  using FormKeyPressHandler = std::function<void(Form&, char32_t&)>;
  void bindFormHandler(const std::string& name, FormHandler h);
  void bindFormKeyDown(const std::string& name, FormKeyDownHandler h);
  void bindFormKeyPress(const std::string& name, FormKeyPressHandler h);
  const FormHandler* formHandler(const std::string& name) const;
  const FormKeyDownHandler* formKeyDownHandler(const std::string& name) const;
  const FormKeyPressHandler* formKeyPressHandler(const std::string& name) const;

  // Observers are told of every change; adding one twice adds it once.
  // An observer must be removed before it is destroyed.
  void addObserver(FormObserver* o);
  void removeObserver(FormObserver* o);
  void notifyChanged(Control& c);
  void notifyPopup(PopupMenu& m, int x, int y);

 private:
  void adopt(std::unique_ptr<Control> c);
  void notifyForm();
  void notifyFocus();
  void moveFocus(Control* target);
  void deliverKey(Control* target, Key key, Shift shift, char32_t ch);

  std::string name_;
  std::string caption_;
  Geometry geometry_;
  Geometry design_;  // the size before the first fitWithin (width 0: not fitted yet)
  int minWidth_ = 0, minHeight_ = 0;
  Color color_ = colors::White;
  bool maximized_ = false, borderless_ = false, keyPreview_ = false;
  bool dialogBorder_ = false, centered_ = false;
  bool visible_ = false, active_ = false, activating_ = false;
  bool movingFocus_ = false;
  std::vector<Control*> pendingFocus_;
  Control* editFinished_ = nullptr;  // finishEdit ran its onExit; unchanged since
  std::string textOnEntry_;          // the focused control's text as the focus entered it
  Control* keyTarget_ = nullptr;     // receives the editing key being pressed
  int modalResult_ = 0;
  std::map<std::string, std::unique_ptr<Control>> byName_;
  std::vector<Control*> order_;
  Control* focused_ = nullptr;
  std::map<std::string, NotifyHandler> handlers_;
  std::map<std::string, KeyPressHandler> keyPressHandlers_;
  std::map<std::string, KeyDownHandler> keyDownHandlers_;
  std::map<std::string, MouseHandler> mouseHandlers_;
  std::map<std::string, FormHandler> formHandlers_;
  std::map<std::string, FormKeyDownHandler> formKeyDownHandlers_;
  std::map<std::string, FormKeyPressHandler> formKeyPressHandlers_;
  std::vector<FormObserver*> observers_;
  std::vector<Shortcut> shortcuts_;
};

// Modal results; the numbers are the ones the host and the dialogs pass.
namespace modal {
constexpr int None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

}  // namespace ui
