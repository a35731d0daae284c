#pragma once
// The Qt front end of the window model: every form shown is a real window
// (FormView), every dialog a real Qt dialog (QtDialogs).
//
// A QApplication must exist for the front end's whole life; the front end
// does not run the application's event loop (the host does), only the
// nested loops of modal forms.
//
// Qt's own dialogs speak Brazilian Portuguese: the front end loads Qt's
// translations when the application has none (qtview/QtTranslations.h).
//
// Activation: a form is activated (Form::activate, its OnActivate event)
// each time the person comes to its window from another window of the
// process, the host's or a dialog's, and deactivated when they leave it for
// another one; leaving the whole application and coming back does neither,
// as with the Windows toolkit.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qtview/QtDialogs.h"
#include "ui/FrontEnd.h"
#include "ui/NestedLoops.h"

class QTranslator;
class QWidget;
class QWindow;

namespace qtview {

class FormView;

class QtFrontEnd : public ui::FrontEnd {
 public:
  QtFrontEnd();
  ~QtFrontEnd() override;
  QtFrontEnd(const QtFrontEnd&) = delete;
  QtFrontEnd& operator=(const QtFrontEnd&) = delete;

  // Shows the form's window, creating it on first use; `owner` is a
  // QWidget* (the host's window) that owns the new window, or nullptr (the
  // plug-in's factory gives nullptr for an owner that is no widget).
  void show(ui::Form& form, void* owner) override;
  // Shows the form as an application-modal window and returns its modal
  // result when the model closes or hides it.
  int showModal(ui::Form& form) override;
  void hide(ui::Form& form) override;
  // Drops the form's window; the window touches the form no more.
  void forget(ui::Form& form) override;
  ui::Dialogs& dialogs() override { return dialogs_; }

  // The window of a form, or nullptr when it has none (yet, or any more).
  FormView* viewOf(const ui::Form& form) const;

  // Runs a person's action on the model as one event (ui::runEvent): an
  // exception escaping it goes to the application-wide exception handler
  // (ui/ExceptionHandler.h), or without one to an error box, and never
  // unwinds through the Qt event loop.
  void act(const std::function<void()>& action);

  // How many nested loops (dialogs, modal forms, menus) have run so far: a
  // person's press that saw one run in between is spent.
  const ui::NestedLoops& nestedLoops() const { return loops_; }
  void noteNestedLoop() { loops_.note(); }

  // Called by a window as it is destroyed (its owner went away, or the
  // front end dropped it).
  void windowDestroyed(FormView& view);
  // Whether the window of a form is the one the person works in.
  void focusWindowChanged(QWindow* window);

  // What to do when a host's widget that owns windows is destroyed (the
  // plug-in destroys the model's forms of that owner); it runs as an event,
  // after Qt has deleted the owner's windows. Set it before showing forms.
  void setOwnerGoneHandler(std::function<void(void* owner)> handler) { ownerGone_ = std::move(handler); }

 private:
  FormView& viewFor(ui::Form& form, QWidget* owner);
  void watchOwner(QWidget* owner);
  ui::Form* formOfWindow(QWindow* window) const;

  ui::NestedLoops loops_;  // before the dialogs, which count theirs in it
  QtDialogs dialogs_{loops_};
  std::map<const ui::Form*, QPointer<FormView>> views_;
  QPointer<QWindow> lastFocusWindow_;
  int activationDepth_ = 0;
  std::function<void(void*)> ownerGone_;
  std::vector<QPointer<QWidget>> owners_;
  std::vector<QMetaObject::Connection> ownerConnections_;
  std::vector<QPointer<FormView>> forgotten_;  // deleted later
  QMetaObject::Connection focusConnection_;
  QTranslator* translator_ = nullptr;  // Qt's own texts, when the host gave none
};

}  // namespace qtview
