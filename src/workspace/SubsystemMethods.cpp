// The window's methods whose behaviour lives in a folder above workspace/,
// one per entry of TFormPrincipalDelegates.h: each hands the window to its
// subsystem.
#include "workspace/TFormPrincipal.h"

namespace workspace {

#define PRELVANTO_WITH_THIS(...) (*this __VA_OPT__(, ) __VA_ARGS__)
#define PRELVANTO_DEFINE_DELEGATE(S, Kind, ...) PRELVANTO_DEFINE_DELEGATE_##Kind(S, __VA_ARGS__)
#define PRELVANTO_DEFINE_DELEGATE_METHOD(S, Ret, Name, Params, Args) \
  Ret TFormPrincipal::Name Params { return subsystems_.S.Name PRELVANTO_WITH_THIS Args; }
#define PRELVANTO_DEFINE_DELEGATE_FUNCTION(S, Ret, Name, Params, Args) \
  Ret TFormPrincipal::Name Params { return subsystems_.S.Name Args; }
#define PRELVANTO_DEFINE_DELEGATE_HANDLER(S, Name) \
  void TFormPrincipal::Name(ui::Control&) { subsystems_.S.Name(*this); }
#define PRELVANTO_DEFINE_DELEGATE_OPERATION(...)
#define PRELVANTO_DEFINE_DELEGATE_ROUTE(S, Handler, Params, Operation, Args) \
  void TFormPrincipal::Handler Params { subsystems_.S.Operation PRELVANTO_WITH_THIS Args; }

PRELVANTO_WINDOW_DELEGATES(PRELVANTO_DEFINE_DELEGATE)

}  // namespace workspace
