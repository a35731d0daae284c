/*
 * Gathers the window's event, promotion, saving, pricing and batch operations into one table that
 * is built on the first call and shared by every later caller.
 */
#include "plugin/MainWindowSubsystems.h"

#include "batch/MainWindowBatch.h"
#include "persist/MainWindowSaving.h"
#include "plugin/ErrorReport.h"
#include "plugin/WindowEvents.h"
#include "pricing/MainWindowPricing.h"
#include "promotions/MainWindowPromotions.h"

namespace plugin {

namespace {

// Each operation calls the free function of the same name
// (TFormPrincipalDelegates.h).
class MainWindowEvents final : public workspace::WindowEvents {
 public:
  PRELVANTO_WINDOW_EVENTS(PRELVANTO_IMPLEMENT_DELEGATE)
};

}  // namespace

const workspace::WindowSubsystems& mainWindowSubsystems() {
  // Declared before the table that uses it, so it is built first and destroyed last.
  static const MainWindowEvents events;
  static const workspace::WindowSubsystems subsystems{
      .events = events,
      .promotions = promotions::mainWindowPromotions(),
      .saving = persist::mainWindowSaving(),
      .pricing = pricing::mainWindowPricing(),
      .batch = batch::mainWindowBatch(),
  };
  return subsystems;
}

}  // namespace plugin
