#pragma once
// The main window on the fixture's databases for the save run's tests,
// opened as the host opens it (CallProc on the main store's database) for a
// given user, and driven as a person drives it: focus moves, typed keys,
// clicks, F5. Every action runs as an event, so an error reaches the
// window's error handler as it would from the message loop. Boxes are
// answered from the scripted dialogs' queue and recorded.
#include <string>
#include <vector>

#include "support/StoreFixture.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace persisttest {

class SaveWindow {
 public:
  // A new window of `user` (DEMO holds every right, COMPRADOR only
  // PERMISSAO_CALCULO) with `store` picked in eLojas.
  SaveWindow(testsupport::StoreFixture& stores, const std::string& store, const std::string& user = "DEMO");
  ~SaveWindow();
  SaveWindow(const SaveWindow&) = delete;
  SaveWindow& operator=(const SaveWindow&) = delete;

  workspace::TFormPrincipal& w() const { return *window_; }
  ui::ScriptedDialogs& dialogs() { return frontEnd_.scripted(); }
  const std::vector<ui::ShownDialog>& shown() { return dialogs().shown(); }

  // Focus into eCodigo, the code typed over its text, Enter: the product loads.
  void load(long long code);
  // Focus to a control, as a click would.
  void focus(const std::string& name);
  // The text typed over the focused field's text, then Enter (walks on).
  void type(const std::string& text);
  // Focus to the field, then type(text).
  void typeInto(const std::string& name, const std::string& text);
  void press(ui::Key key);
  // Clicks "Gravar (F5)".
  void clickGravar();
  std::string focused() const;
  double value(const std::string& name) const { return window_->num(name).value(); }

 private:
  ui::HeadlessFrontEnd frontEnd_;
  workspace::TFormPrincipal* window_ = nullptr;
};

}  // namespace persisttest
