#pragma once
// The Win32 front end of the window model: every form shown is a real
// top-level window of standard controls (FormWindow), every dialog a real
// Windows dialog (WinDialogs).
//
// It has no message loop of its own: the windows of a form shown without
// waiting live in the loop of the thread that shows them (the host's), and
// only a modal form runs a loop, as the host's own dialogs do, with the
// window it was opened from disabled meanwhile. Everything happens on the
// thread that made the front end.
//
// Activation: a form is activated (Form::activate, its OnActivate event)
// each time the person comes to its window from another window of the
// process, the host's or a dialog's, and deactivated when they leave it for
// another one; leaving the whole application and coming back does neither.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ui/FrontEnd.h"
#include "ui/NestedLoops.h"
#include "winview/Win32.h"
#include "winview/WinDialogs.h"

namespace winview {

class FormWindow;

class WinFrontEnd : public ui::FrontEnd {
 public:
  WinFrontEnd();
  ~WinFrontEnd() override;
  WinFrontEnd(const WinFrontEnd&) = delete;
  WinFrontEnd& operator=(const WinFrontEnd&) = delete;

  // Shows the form's window, creating it on first use; `owner` is an HWND
  // of the host that owns the new window, or nullptr.
  void show(ui::Form& form, void* owner) override;
  // Shows the form as a modal window over the active one and returns its
  // modal result when the model closes or hides it.
  int showModal(ui::Form& form) override;
  void hide(ui::Form& form) override;
  // Drops the form's window; the window touches the form no more.
  void forget(ui::Form& form) override;
  ui::Dialogs& dialogs() override { return dialogs_; }
  WinDialogs& winDialogs() { return dialogs_; }

  // The window of a form, or nullptr when it has none (yet, or any more).
  FormWindow* viewOf(const ui::Form& form) const;

  // Runs a person's action on the model as one event (ui::runEvent): an
  // exception escaping it goes to the application-wide handler, or without
  // one to an error box, and never unwinds through the message loop.
  void act(const std::function<void()>& action);

  // How many nested loops (dialogs, modal forms, menus) have run so far: a
  // person's press that saw one run in between is spent.
  const ui::NestedLoops& nestedLoops() const { return loops_; }
  void noteNestedLoop() { loops_.note(); }

  // A form's window became the active window of the thread, or stopped
  // being it (`other` is the window on the other side of the change).
  void activationChanged(FormWindow& view, bool active, HWND other);
  // A form's window was destroyed by someone else (its owner went): the
  // window goes, and the owner-gone handler runs as a later event.
  void windowDestroyed(FormWindow& view);

  // What to do when a host's window that owns form windows is destroyed
  // (the plug-in destroys the model's forms of that owner); it runs as an
  // event from the message loop, after the owner's windows went.
  void setOwnerGoneHandler(std::function<void(void* owner)> handler) { ownerGone_ = std::move(handler); }

  // The module whose window classes the front end registered.
  static HINSTANCE instance();
  static const wchar_t* frameClass();
  static const wchar_t* containerClass();

  // Handles what the front end posted itself (deferred deletions, owners
  // gone).
  LRESULT ownMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  FormWindow& viewFor(ui::Form& form, HWND owner);
  void deleteForgotten();

  ui::NestedLoops loops_;  // before the dialogs, which count theirs in it
  WinDialogs dialogs_{loops_};
  HWND messages_ = nullptr;  // the front end's own message-only window
  std::map<const ui::Form*, std::unique_ptr<FormWindow>> views_;
  std::vector<std::unique_ptr<FormWindow>> forgotten_;  // deleted from the loop
  std::function<void(void*)> ownerGone_;
  HWND lastActive_ = nullptr;
  int activationDepth_ = 0;
};

}  // namespace winview
