#pragma once
// The front end without a display (tests, the command line): forms are
// shown by marking them visible and active, dialogs are ScriptedDialogs.
//
// It keeps the visible forms it showed as a stack; the top one is the
// active form. Showing a form deactivates the one under it and activates
// the new one (its OnActivate runs). When the top form hides (closed, or
// its modal loop ends), the form under it is activated again, so its
// OnActivate runs again, as when a person comes back to a window. A
// message box, prompt or file dialog likewise deactivates the active form
// while it is shown and activates it again afterwards.
//
// Activations run as events (ui::runEvent): an exception from OnActivate
// goes to the process's exception handler, not to the caller of show().
// A dialog shown during an activation (by OnActivate, or the error box of
// its exception) does not deactivate and reactivate the form: that would
// run OnActivate into itself without end.
//
// Destroying the front end uninstalls it when it is the process's one.
//
// showModal: resets the form's modal result, shows and activates it, then
// calls the modal pump, which drives the form until it closes (a modal
// result is set, or close()). With no pump, or when the pump returns with
// the form still open, the form is closed as by its close box. Returns the
// modal result, or modal::Cancel when none was set.
//
//   ui::HeadlessFrontEnd fe;
//   ui::setFrontEnd(&fe);
//   fe.setModalPump([](ui::Form& f) { f.get<ui::Button>("btOk").click(); });
//   ...
//   ui::setFrontEnd(nullptr);
#include <functional>
#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/FrontEnd.h"
#include "ui/ScriptedDialogs.h"

namespace ui {

class HeadlessFrontEnd : public FrontEnd, private FormObserver {
 public:
  HeadlessFrontEnd();
  ~HeadlessFrontEnd() override;
  HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
  HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

  void show(Form& form, void* owner) override;
  int showModal(Form& form) override;
  // Hides the form (see the class comment for the form under it).
  void hide(Form& form) override;
  void forget(Form& form) override;
  Dialogs& dialogs() override { return dialogs_; }

  // The dialogs that answer, to queue replies and read what was shown.
  ScriptedDialogs& scripted() { return scripted_; }

  // The active form (the top of the stack), nullptr when none is shown.
  Form* activeForm() const;
  // The forms shown, bottom first.
  const std::vector<Form*>& visibleForms() const { return stack_; }
  // Names of the forms shown modally so far, in order.
  const std::vector<std::string>& modalForms() const { return modalForms_; }

  // Drives a modal form until it closes; an empty function removes it.
  void setModalPump(std::function<void(Form&)> pump) { pump_ = std::move(pump); }

 private:
  // Brackets every dialog with the deactivation and reactivation of the
  // active form.
  class ActivatingDialogs : public Dialogs {
   public:
    explicit ActivatingDialogs(HeadlessFrontEnd& fe) : fe_(fe) {}
    MsgButton messageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& initial) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    void beep() override { fe_.scripted_.beep(); }
    void setWaitCursor(bool wait) override { fe_.scripted_.setWaitCursor(wait); }
    void processMessages() override { fe_.scripted_.processMessages(); }

   private:
    template <class F>
    auto around(F&& f) -> decltype(f());
    HeadlessFrontEnd& fe_;
  };

  void controlChanged(Control&) override {}
  void focusChanged(Control*) override {}
  void formChanged() override;
  void formDestroyed(Form& form) override { forget(form); }
  void drop(Form& form);
  void activate(Form& form);
  void activateTop();

  ScriptedDialogs scripted_;
  ActivatingDialogs dialogs_{*this};
  int activationDepth_ = 0;
  std::vector<Form*> stack_;
  std::vector<Form*> modal_;  // forms inside showModal, innermost last
  std::vector<std::string> modalForms_;
  std::function<void(Form&)> pump_;
};

// The front end the process starts with (ui::frontEnd() until another is
// installed): strict scripted dialogs, no modal pump.
HeadlessFrontEnd& defaultHeadlessFrontEnd();

}  // namespace ui
