#pragma once
// How the system reaches the display: showing forms and running dialogs.
// One front end per process (Qt in the plug-in and host, headless in the
// command line and the tests), installed with setFrontEnd.
#include <string>

#include "ui/Dialogs.h"

namespace ui {

class Form;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the form without waiting; `owner` is the host's widget or nullptr.
  virtual void show(Form& form, void* owner) = 0;
  // Shows the form modally and returns its modal result when it closes.
  virtual int showModal(Form& form) = 0;
  virtual void hide(Form& form) = 0;
  // Called when the model destroys a form the front end may hold.
  virtual void forget(Form& form) = 0;
  virtual Dialogs& dialogs() = 0;
};

// The process's front end; a headless one with scripted dialogs until set.
FrontEnd& frontEnd();
void setFrontEnd(FrontEnd* fe);  // nullptr restores the default
Dialogs& dialogs();               // frontEnd().dialogs()

// The front end for the windows of a host whose toolkit the library brings
// (the owner is a widget of it, or nullptr): a library that brings its own
// toolkit registers a factory when it loads, and the plug-in entry point
// asks it at every call. The factory gives nullptr when no window can be
// shown from this call (the host runs no application of that toolkit, or
// calls from another thread than the application's), with the reason, in
// the user's language, in `refusal`: the entry point then refuses. It may
// replace `owner` by nullptr when it is no window of its toolkit: the
// windows are then made without an owner. No factory is registered by
// default (frontEndFactory() gives nullptr); the caller then stays with
// frontEnd().
using FrontEndFactory = FrontEnd* (*)(void*& owner, std::string& refusal);
namespace detail {
inline FrontEndFactory& frontEndFactorySlot() {
  static FrontEndFactory factory = nullptr;
  return factory;
}
}  // namespace detail
inline void setFrontEndFactory(FrontEndFactory factory) { detail::frontEndFactorySlot() = factory; }
inline FrontEndFactory frontEndFactory() { return detail::frontEndFactorySlot(); }

}  // namespace ui
