#pragma once
// The main window on the fixture's databases, opened as the host opens it
// (CallProc on the main store's database, user DEMO, who holds every right)
// and driven as a person drives it: pick a store, type a product code and
// Enter (the product loads), click a field, type, press Enter to walk on.
// Boxes are answered from the scripted dialogs' queue and recorded; one
// without a fitting reply is a failure (failures()), answered as closed.
#include <memory>
#include <string>

#include "support/StoreFixture.h"
#include "ui/HeadlessFrontEnd.h"
#include "ui/ScriptedDialogs.h"
#include "workspace/TFormPrincipal.h"

namespace pricingtest {

class PricingWindow {
 public:
  // A new window with `store` picked in eLojas ("" leaves the main store
  // picked by the opening), opened by `user` (DEMO holds every right,
  // COMPRADOR only PERMISSAO_CALCULO).
  PricingWindow(testsupport::StoreFixture& stores, const std::string& store, const std::string& user = "DEMO");
  ~PricingWindow();
  PricingWindow(const PricingWindow&) = delete;
  PricingWindow& operator=(const PricingWindow&) = delete;

  workspace::TFormPrincipal& w() const { return *window_; }
  ui::ScriptedDialogs& dialogs() { return frontEnd_.scripted(); }
  // How many boxes with this text were shown.
  int shownCount(const std::string& text);

  // Focus into eCodigo, the code typed, Enter: the product loads.
  void load(long long code);
  // A click into the field, its text selected and replaced by `text`, Enter.
  void type(const std::string& field, const std::string& text);
  // A click into the field and Enter, typing nothing.
  void pass(const std::string& field);
  // A click into the field (its enter and the previous field's exit run).
  void click(const std::string& field);
  // The text a field shows.
  std::string text(const std::string& field) const;

 private:
  ui::HeadlessFrontEnd frontEnd_;
  workspace::TFormPrincipal* window_ = nullptr;
};

// "eCusto=170,80 eLucro=14,60": each field with the text it must show.
// Adds a failure naming the field for each difference.
void expectFields(const PricingWindow& window, const std::string& expected);

}  // namespace pricingtest
