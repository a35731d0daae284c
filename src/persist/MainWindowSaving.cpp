#include "persist/MainWindowSaving.h"

#include "persist/Quantities.h"
#include "persist/SaveRun.h"
#include "persist/SaveUndo.h"

namespace persist {

namespace {

// Each operation calls the free function of the same name
// (TFormPrincipalDelegates.h).
class MainWindowSaving final : public workspace::WindowSaving {
 public:
  PRELVANTO_WINDOW_SAVING(PRELVANTO_IMPLEMENT_DELEGATE)
};

}  // namespace

const workspace::WindowSaving& mainWindowSaving() {
  // One shared object, made on the first call, so callers may keep the reference.
  static const MainWindowSaving saving;
  return saving;
}

}  // namespace persist
