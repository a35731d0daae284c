#pragma once
// The main window on the fixture's databases, opened as the host opens it
// (CallProc on the main store's database, user DEMO, who holds every right)
// and driven as a person drives it: focus moves, typed keys, clicks. Every
// action runs as an event, so an error reaches the window's error handler
// as it would from the message loop. Boxes are answered from the scripted
// dialogs' queue and recorded.
#include <string>
#include <vector>

#include "support/StoreFixture.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace workspacetest {

// The user the window opens with; the demo rights give him all four.
inline constexpr const char* kUser = "DEMO";

class WorkspaceWindow {
 public:
  // A new window with `store` picked in eLojas (the opening leaves BRAVON
  // picked).
  WorkspaceWindow(testsupport::StoreFixture& stores, const std::string& store = "BRAVON");
  ~WorkspaceWindow();
  WorkspaceWindow(const WorkspaceWindow&) = delete;
  WorkspaceWindow& operator=(const WorkspaceWindow&) = delete;

  workspace::TFormPrincipal& w() const { return *window_; }
  ui::ScriptedDialogs& dialogs() { return frontEnd_.scripted(); }
  // Texts of the boxes shown so far, oldest first.
  std::vector<std::string> shownTexts() const;

  // Picks a store in eLojas as a person does (its tables granted to kUser first).
  void pickStore(const std::string& store);
  // Focus into eCodigo, the code typed over its text, Enter: the product loads.
  void load(long long code);
  // Focus to a control, as a click or a Tab would.
  void focus(const std::string& name);
  void focus(ui::Control& control);
  // Keys on the focused control.
  void press(ui::Key key, ui::Shift shift = {});
  void type(const std::string& utf8);
  // The name of the focused control ("" when none).
  std::string focused() const;
  std::string text(const std::string& name) const { return window_->control(name).text(); }

 private:
  testsupport::StoreFixture& stores_;
  ui::HeadlessFrontEnd frontEnd_;
  workspace::TFormPrincipal* window_ = nullptr;
};

}  // namespace workspacetest
