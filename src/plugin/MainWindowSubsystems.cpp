/*
 * Joins the main window to the code that works on it. The window receives one table of subsystems
 * and calls its events through an interface, whose implementation here forwards to the plug-in's
 * free functions. The workspace code therefore needs no knowledge of the plug-in.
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

using workspace::TFormPrincipal;

class MainWindowEvents final : public workspace::WindowEvents {
 public:
  // The plugin:: prefix is needed in these forwards: the bare name would find the member itself
  // and call it without end.
  void FormCreate(TFormPrincipal& w) const override { plugin::FormCreate(w); }
  void FormActivate(TFormPrincipal& w) const override { plugin::FormActivate(w); }
  void FormClose(TFormPrincipal& w) const override { plugin::FormClose(w); }
  void FormKeyDown(TFormPrincipal& w, ui::Key& key, ui::Shift shift) const override {
    plugin::FormKeyDown(w, key, shift);
  }
  void eRodapeClick(TFormPrincipal& w) const override { plugin::eRodapeClick(w); }
  void TratarErro(TFormPrincipal& w, const std::exception& e) const override { plugin::TratarErro(w, e); }
};

}  // namespace

const workspace::WindowSubsystems& mainWindowSubsystems() {
  // Built at the first call and kept until the process ends, so all windows share one table. That
  // works because the events object holds no state and gets its window with each call.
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
