#include "persist/MainWindowSaving.h"

#include "persist/Quantities.h"
#include "persist/SaveRun.h"
#include "persist/SaveUndo.h"

namespace persist {

namespace {

using workspace::TFormPrincipal;

class MainWindowSaving final : public workspace::WindowSaving {
 public:
  workspace::SaveOutcome GravarCalculo(TFormPrincipal& w) const override { return persist::GravarCalculo(w); }
  void btGravarClick(TFormPrincipal& w) const override { persist::btGravarClick(w); }
  void UndoLastCalculation(TFormPrincipal& w) const override { persist::UndoLastCalculation(w); }
  void eQde503Exit(TFormPrincipal& w) const override { persist::eQde503Exit(w); }
  void eQde60Exit(TFormPrincipal& w) const override { persist::eQde60Exit(w); }
  void eQde704Exit(TFormPrincipal& w) const override { persist::eQde704Exit(w); }
  void eQde80Exit(TFormPrincipal& w) const override { persist::eQde80Exit(w); }
  void eQde501KeyPress(TFormPrincipal& w, ui::Control& sender, char32_t& key) const override {
    persist::eQde501KeyPress(w, sender, key);
  }
};

}  // namespace

const workspace::WindowSaving& mainWindowSaving() {
  static const MainWindowSaving saving;
  return saving;
}

}  // namespace persist
