#pragma once
// The behaviour that the folders above workspace/ give the main window, one
// interface per subsystem, made from its list in TFormPrincipalDelegates.h.
// TFormPrincipal's named methods delegate to these interfaces; plugin/, which
// opens the windows, hands every window their implementations when it is
// created (plugin/MainWindowSubsystems.h). So the window reaches the
// subsystems only through what it declares here, and every include and call
// between the folders runs one way.
//
// Each implementation is stateless and lives as long as the program; the
// window keeps references to them.
#include <exception>
#include <string>

#include "ui/Events.h"
#include "workspace/TFormPrincipalDelegates.h"

namespace workspace {

class TFormPrincipal;

// The operations of each subsystem, one per entry of its list in
// TFormPrincipalDelegates.h (a method, a function, a handler or an operation
// the routes reach); the window's methods of the same list call them.
#define PRELVANTO_DECLARE_OPERATION(S, Kind, ...) PRELVANTO_DECLARE_OPERATION_##Kind(__VA_ARGS__)
#define PRELVANTO_DECLARE_OPERATION_METHOD(Ret, Name, Params, Args) \
  virtual Ret Name PRELVANTO_WITH_WINDOW Params const = 0;
#define PRELVANTO_DECLARE_OPERATION_FUNCTION(Ret, Name, Params, Args) virtual Ret Name Params const = 0;
#define PRELVANTO_DECLARE_OPERATION_HANDLER(Name) virtual void Name(TFormPrincipal& mainWindow) const = 0;
#define PRELVANTO_DECLARE_OPERATION_OPERATION PRELVANTO_DECLARE_OPERATION_METHOD
#define PRELVANTO_DECLARE_OPERATION_ROUTE(...)

class WindowEvents {
 public:
  PRELVANTO_WINDOW_EVENTS(PRELVANTO_DECLARE_OPERATION)

 protected:
  ~WindowEvents() = default;
};

class WindowPromotions {
 public:
  PRELVANTO_WINDOW_PROMOTIONS(PRELVANTO_DECLARE_OPERATION)

 protected:
  ~WindowPromotions() = default;
};

// What a subsystem keeps with one window (the undo record of its last
// save): the window holds it and drops it with itself, knowing nothing of
// what it is.
class KeptRecord {
 public:
  virtual ~KeptRecord() = default;
};

// What one save run did: it wrote, or it refused with the message it
// showed (an empty refusal when it stopped without one, as on a disabled
// save button).
struct SaveOutcome {
  bool written = false;
  std::string refusal;
};

class WindowSaving {
 public:
  PRELVANTO_WINDOW_SAVING(PRELVANTO_DECLARE_OPERATION)

 protected:
  ~WindowSaving() = default;
};

class WindowPricing {
 public:
  PRELVANTO_WINDOW_PRICING(PRELVANTO_DECLARE_OPERATION)

 protected:
  ~WindowPricing() = default;
};

class WindowBatch {
 public:
  PRELVANTO_WINDOW_BATCH(PRELVANTO_DECLARE_OPERATION)

 protected:
  ~WindowBatch() = default;
};

#undef PRELVANTO_DECLARE_OPERATION
#undef PRELVANTO_DECLARE_OPERATION_METHOD
#undef PRELVANTO_DECLARE_OPERATION_FUNCTION
#undef PRELVANTO_DECLARE_OPERATION_HANDLER
#undef PRELVANTO_DECLARE_OPERATION_OPERATION
#undef PRELVANTO_DECLARE_OPERATION_ROUTE

// The implementations a window works with.
struct WindowSubsystems {
  const WindowEvents& events;
  const WindowPromotions& promotions;
  const WindowSaving& saving;
  const WindowPricing& pricing;
  const WindowBatch& batch;
};

}  // namespace workspace
