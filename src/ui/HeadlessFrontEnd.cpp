#include "ui/HeadlessFrontEnd.h"

#include <algorithm>

#include "ui/ExceptionHandler.h"

namespace ui {

HeadlessFrontEnd::HeadlessFrontEnd() = default;

HeadlessFrontEnd::~HeadlessFrontEnd() {
  // Stacked forms still hold this object as observer and would otherwise call it after its
  // destruction.
  for (Form* f : stack_) f->removeObserver(this);
  if (&frontEnd() == this) setFrontEnd(nullptr);
}

Form* HeadlessFrontEnd::activeForm() const { return stack_.empty() ? nullptr : stack_.back(); }

void HeadlessFrontEnd::activate(Form& form) {
  // A depth above zero makes ActivatingDialogs::around skip its bracket; Leave lowers it again
  // even if runEvent throws.
  ++activationDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{activationDepth_};
  runEvent([&] { form.activate(); });
}

void HeadlessFrontEnd::activateTop() {
  if (Form* top = activeForm()) activate(*top);
}

void HeadlessFrontEnd::show(Form& form, void*) {
  Form* previous = activeForm();
  if (previous && previous != &form) runEvent([&] { previous->deactivate(); });
  runEvent([&] { form.setVisible(true); });
  // OnShow may have hidden it again.
  if (!form.visible()) return;
  auto it = std::find(stack_.begin(), stack_.end(), &form);
  // A form shown again moves to the top instead of being listed twice: A, B with A shown becomes
  // B, A.
  if (it != stack_.end()) stack_.erase(it);
  stack_.push_back(&form);
  form.addObserver(this);
  activate(form);
}

int HeadlessFrontEnd::showModal(Form& form) {
  form.setModalResult(modal::None);
  modal_.push_back(&form);
  modalForms_.push_back(form.name());
  auto leave = [&] {
    modal_.erase(std::find(modal_.begin(), modal_.end(), &form));
    // formChanged may already have dropped the form when it closed.
    if (std::find(stack_.begin(), stack_.end(), &form) != stack_.end()) drop(form);
  };
  try {
    show(form, nullptr);
    // OnShow or OnActivate may have hidden the form or set a result, and then there is nothing
    // left to pump.
    if (pump_ && form.visible() && form.modalResult() == modal::None) pump_(form);
    // The loop was left with the form still open: closed as by its close box.
    if (form.visible()) runEvent([&] { form.close(); });
  } catch (...) {
    leave();
    throw;
  }
  leave();
  activateTop();
  return form.modalResult() != modal::None ? form.modalResult() : modal::Cancel;
}

void HeadlessFrontEnd::hide(Form& form) { form.setVisible(false); }

void HeadlessFrontEnd::forget(Form& form) {
  auto it = std::find(stack_.begin(), stack_.end(), &form);
  // Read before the erase, which changes what activeForm returns.
  const bool wasTop = it != stack_.end() && &form == activeForm();
  if (it != stack_.end()) stack_.erase(it);
  modal_.erase(std::remove(modal_.begin(), modal_.end(), &form), modal_.end());
  form.removeObserver(this);
  if (wasTop) activateTop();
}

void HeadlessFrontEnd::drop(Form& form) {
  stack_.erase(std::remove(stack_.begin(), stack_.end(), &form), stack_.end());
  form.removeObserver(this);
  // Runs after the form has left stack_, so a formChanged triggered by the deactivation does not
  // drop it a second time.
  if (form.active()) runEvent([&] { form.deactivate(); });
}

void HeadlessFrontEnd::formChanged() {
  // The observer is not told which form changed: look at all of them.
  const std::vector<Form*> shown = stack_;
  // Walks a copy because drop and the event handlers change stack_.
  for (Form* f : shown) {
    if (f->visible()) continue;
    const bool wasTop = f == activeForm();
    const bool inModal = std::find(modal_.begin(), modal_.end(), f) != modal_.end();
    drop(*f);
    // A modal form's owner is activated when its modal loop has ended.
    if (wasTop && !inModal) activateTop();
  }
}

template <class F>
auto HeadlessFrontEnd::ActivatingDialogs::around(F&& f) -> decltype(f()) {
  Form* form = fe_.activeForm();
  if (fe_.activationDepth_ > 0 || !form || !form->active()) return f();
  runEvent([&] { form->deactivate(); });
  // Its destructor runs after f has produced its result, and also when f throws, so the form is
  // reactivated either way.
  struct Reactivate {
    HeadlessFrontEnd& fe;
    Form* form;
    ~Reactivate() {
      // The form may have gone meanwhile; runEvent reports what fails.
      if (std::find(fe.stack_.begin(), fe.stack_.end(), form) == fe.stack_.end()) return;
      try {
        fe.activate(*form);
      } catch (...) {
        // Only the exception handler itself can fail here; nothing to tell.
      }
    }
  } reactivate{fe_, form};
  return f();
}

MsgButton HeadlessFrontEnd::ActivatingDialogs::messageBox(const MessageBoxRequest& request) {
  return around([&] { return fe_.scripted_.messageBox(request); });
}

std::optional<std::string> HeadlessFrontEnd::ActivatingDialogs::inputQuery(const std::string& caption,
                                                                           const std::string& prompt,
                                                                           const std::string& initial) {
  return around([&] { return fe_.scripted_.inputQuery(caption, prompt, initial); });
}

std::optional<std::string> HeadlessFrontEnd::ActivatingDialogs::openFile(const FileDialogRequest& request) {
  return around([&] { return fe_.scripted_.openFile(request); });
}

std::optional<std::string> HeadlessFrontEnd::ActivatingDialogs::saveFile(const FileDialogRequest& request) {
  return around([&] { return fe_.scripted_.saveFile(request); });
}

namespace {

HeadlessFrontEnd* defaultOne = nullptr;

// Deletes the default front end when the program ends or the library that
// holds it is unloaded (a host that loads and unloads the plug-in keeps
// nothing of it). It is made at the first call, after the statics that
// exist by then, so it goes before them; a form destroyed after it still
// finds a front end, made again for it.
struct ReleaseDefault {
  ~ReleaseDefault() {
    delete defaultOne;
    defaultOne = nullptr;
  }
};

}  // namespace

HeadlessFrontEnd& defaultHeadlessFrontEnd() {
  static ReleaseDefault release;
  if (!defaultOne) defaultOne = new HeadlessFrontEnd;
  return *defaultOne;
}

}  // namespace ui
