#pragma once
// The main window on the fixture's databases, opened as the host opens it
// (CallProc on the main store's database) and driven as a person drives it:
// focus moves, typed keys, clicks. Every action runs as an event
// (ui::runEvent), so an error reaches the window's error handler as it would
// from the message loop. Boxes are answered from the scripted dialogs' queue
// and recorded; each modal window that opens (list window, column map,
// review) runs the next queued step. The batch list folder is the fixture's
// "ListaCalculo" while the window is open.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/StoreFixture.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "ui/ScriptedDialogs.h"
#include "workspace/TFormPrincipal.h"

namespace testsupport {

// The headless front end, with a hook on "process pending messages": a
// person's click that the display would deliver while a long routine lets
// it repaint.
class HookedFrontEnd : public ui::HeadlessFrontEnd {
 public:
  ui::Dialogs& dialogs() override { return hooked_; }
  std::function<void()> onProcessMessages;
  // Called as a message box is shown, before it answers.
  std::function<void(const ui::MessageBoxRequest&)> onMessageBox;

 private:
  class Hooked : public ui::Dialogs {
   public:
    explicit Hooked(HookedFrontEnd& fe) : fe_(fe) {}
    ui::MsgButton messageBox(const ui::MessageBoxRequest& r) override {
      if (fe_.onMessageBox) fe_.onMessageBox(r);
      return inner().messageBox(r);
    }
    std::optional<std::string> inputQuery(const std::string& c, const std::string& p,
                                          const std::string& i) override {
      return inner().inputQuery(c, p, i);
    }
    std::optional<std::string> openFile(const ui::FileDialogRequest& r) override { return inner().openFile(r); }
    std::optional<std::string> saveFile(const ui::FileDialogRequest& r) override { return inner().saveFile(r); }
    void beep() override { inner().beep(); }
    void setWaitCursor(bool w) override { inner().setWaitCursor(w); }
    void processMessages() override {
      inner().processMessages();
      if (fe_.onProcessMessages) fe_.onProcessMessages();
    }

   private:
    ui::Dialogs& inner() { return fe_.HeadlessFrontEnd::dialogs(); }
    HookedFrontEnd& fe_;
  };
  Hooked hooked_{*this};
};

struct MainWindowOptions {
  // Picked in eLojas after the opening ("" leaves the store the opening
  // picks, BRAVON).
  std::string store;
  // DEMO holds every right, COMPRADOR only PERMISSAO_CALCULO.
  std::string user = "DEMO";
  // The ERP grants its users the tables they work with; the fixture's
  // databases belong to their creator alone. When set, the main store's and
  // the support database's tables are granted to the user before the
  // opening, and a store's before it is picked.
  bool grantTables = false;
  // A box without a fitting reply is recorded (dialogs().failures()) and
  // answered as closed, instead of failing the test at once.
  bool lenientDialogs = false;
  // What the host passes.
  std::string caption = "Prelvanto";
  int libraryId = 1;

  // One change at a time: MainWindowOptions().at("ESTROVAL").as("COMPRADOR").
  MainWindowOptions& at(std::string storeCode) {
    store = std::move(storeCode);
    return *this;
  }
  MainWindowOptions& as(std::string userName) {
    user = std::move(userName);
    return *this;
  }
  MainWindowOptions& grantingTables() {
    grantTables = true;
    return *this;
  }
  MainWindowOptions& lenient() {
    lenientDialogs = true;
    return *this;
  }
};

// The options to change one at a time: opening().at("ESTROVAL").lenient().
inline MainWindowOptions opening() { return {}; }

class MainWindow {
 public:
  // Throws std::runtime_error when the window does not open as the active
  // window, or the store is not picked.
  explicit MainWindow(const StoreFixture& stores, MainWindowOptions options = {});
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  workspace::TFormPrincipal& w() const { return *window_; }
  HookedFrontEnd& frontEnd() { return frontEnd_; }
  ui::ScriptedDialogs& dialogs() { return frontEnd_.scripted(); }
  const std::vector<ui::ShownDialog>& shown() { return dialogs().shown(); }
  // Texts of the boxes shown so far, oldest first.
  std::vector<std::string> shownTexts() const;
  // Texts of the boxes shown since the last call.
  std::vector<std::string> boxesSinceLastLook();
  // How many boxes with this text were shown.
  int shownCount(const std::string& text);
  // Names of the modal windows shown so far.
  const std::vector<std::string>& modalForms() const { return frontEnd_.modalForms(); }
  std::filesystem::path listFolder() const { return lists_; }
  // The database of the store picked in eLojas.
  std::string db() const;

  // One event, as the message loop delivers it; false when it failed.
  bool event(const std::function<void()>& action) const;

  // The store list's selection made directly, as the opening makes it.
  void selectStore(const std::string& store);
  // A person picks a store: a click into eLojas, then the item (throws
  // std::invalid_argument, inside the event, for a store not listed).
  void pickStore(const std::string& store);
  // A person moves the store list one step down (or up) with the arrow key.
  void stepStore(bool down);
  // The window loses and regains the activation (as around any box), so
  // FormActivate runs again.
  void reactivate();

  // Focus into eCodigo, the code typed over its text, Enter: the product loads.
  void load(long long code);
  // Focus to a control, as a click or a Tab would.
  void focus(const std::string& name);
  void focus(ui::Control& control);
  // A key on the focused control (Enter, Backspace and Escape with their
  // characters).
  void press(ui::Key key, ui::Shift shift = {});
  // Characters typed on the focused control.
  void typeKeys(const std::string& utf8);
  // The focused field's text selected and typed over, then Enter (walks on).
  void typeOver(const std::string& text);
  // A click into the field, its text selected and typed over, then Enter.
  void fill(const std::string& field, const std::string& text);
  // A click into the field and Enter, typing nothing.
  void pass(const std::string& field);
  // Clicks "Gravar (F5)" (the focus stays where it is).
  void clickWrite();
  // Clicks "Automático" (the batch command).
  void clickAutomatic();

  // The next modal window runs `step`, then closes as by its close box when
  // the step left it open.
  void onModal(std::function<void(ui::Form&)> step) { steps_.push_back(std::move(step)); }
  // The same for the very next modal window, before the steps queued.
  void onNextModal(std::function<void(ui::Form&)> step) { steps_.push_front(std::move(step)); }

  // The name of the focused control ("" when none).
  std::string focused() const;
  std::string text(const std::string& name) const { return window_->control(name).text(); }
  double value(const std::string& name) const { return window_->num(name).value(); }

 private:
  void grant(const std::string& path) const;

  const StoreFixture& stores_;
  MainWindowOptions options_;
  std::filesystem::path lists_;
  HookedFrontEnd frontEnd_;
  workspace::TFormPrincipal* window_ = nullptr;
  std::deque<std::function<void(ui::Form&)>> steps_;
  std::size_t seen_ = 0;
};

// A person clicks a button of any window: the focus to it, then the click.
void clickButton(ui::Form& form, const std::string& button);

// "eCusto=170,80 eLucro=14,60": each field with the text it must show.
// Adds a failure naming the field for each difference.
void expectFields(const MainWindow& window, const std::string& expected);

}  // namespace testsupport
