#pragma once
// The application-wide handler of exceptions that escape an event handler
// (one for the whole program, as a message loop has).
//
// Whatever delivers events to the model as a message loop would (a person's
// key, click or focus change, a window's activation, also inside the loop of
// a modal form) runs each one through runEvent, or passes what escaped it to
// handleException, so that an error never unwinds through the loop: the
// installed handler reports it and the loop goes on with the next event.
// Code that calls a handler directly (a routine moving the focus itself)
// sees the exception as usual.
//
//   ui::setExceptionHandler([](const std::exception& e) { report(e); });
//   ui::runEvent([&] { form.pressKey(ui::Key::F5); });
//
// One handler per process (per library, since the symbols are not shared
// between the plug-in and its host).
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "ui/FrontEnd.h"

namespace ui {

using ExceptionHandler = std::function<void(const std::exception&)>;

namespace detail {
inline ExceptionHandler& exceptionHandlerSlot() {
  static ExceptionHandler handler;
  return handler;
}
}  // namespace detail

// Installs the handler; an empty function removes it.
inline void setExceptionHandler(ExceptionHandler handler) {
  detail::exceptionHandlerSlot() = std::move(handler);
}
inline bool hasExceptionHandler() { return static_cast<bool>(detail::exceptionHandlerSlot()); }

// Passes an exception that escaped an event to the handler (nothing for a
// null pointer). An exception that is no std::exception arrives as a
// std::runtime_error("Exceção desconhecida"). Without a handler the text is
// shown in an error box of the process's dialogs. What the handler (or the
// box) throws goes to the caller.
inline void handleException(std::exception_ptr error) {
  if (!error) return;
  const ExceptionHandler handler = detail::exceptionHandlerSlot();  // may be replaced meanwhile
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (handler)
      handler(e);
    else
      dialogs().error(e.what());
  } catch (...) {
    const std::runtime_error unknown("Exceção desconhecida");
    if (handler)
      handler(unknown);
    else
      dialogs().error(unknown.what());
  }
}

// Runs one event; an exception escaping it goes to handleException. True
// when the event ended normally.
inline bool runEvent(const std::function<void()>& event) {
  try {
    event();
    return true;
  } catch (...) {
    handleException(std::current_exception());
    return false;
  }
}

}  // namespace ui
