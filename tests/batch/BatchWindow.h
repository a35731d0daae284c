#pragma once
// The main window on the fixture's databases for the batch tests, opened as
// the host opens it (CallProc on the main store's database, user DEMO, who
// holds every right), with the list folder in the fixture's folder. The
// batch command and its windows are driven as a person drives them: each
// modal window that opens (list window, column map, review) runs the next
// queued step, boxes are answered from the scripted dialogs' queue.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/TFrmLote.h"
#include "support/StoreFixture.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace batchtest {

// The headless front end, with a hook on "process pending messages": a
// person's click that the display would deliver while a long routine lets
// it repaint.
class FrontEndWithHook : public ui::HeadlessFrontEnd {
 public:
  ui::Dialogs& dialogs() override { return hooked_; }
  std::function<void()> onProcessMessages;

 private:
  class Hooked : public ui::Dialogs {
   public:
    explicit Hooked(FrontEndWithHook& fe) : fe_(fe) {}
    ui::MsgButton messageBox(const ui::MessageBoxRequest& r) override { return inner().messageBox(r); }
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
    FrontEndWithHook& fe_;
  };
  Hooked hooked_{*this};
};

class BatchWindow {
 public:
  BatchWindow(testsupport::StoreFixture& stores, const std::string& store = "BRAVON");
  ~BatchWindow();
  BatchWindow(const BatchWindow&) = delete;
  BatchWindow& operator=(const BatchWindow&) = delete;

  workspace::TFormPrincipal& w() const { return *window_; }
  FrontEndWithHook& frontEnd() { return frontEnd_; }
  ui::ScriptedDialogs& dialogs() { return frontEnd_.scripted(); }
  std::vector<std::string> shownTexts() const;
  std::filesystem::path listFolder() const { return listas_; }
  // The store's database path.
  std::string db() const;

  void pickStore(const std::string& store);
  // The next modal window runs `step`, then closes as by its close box when
  // the step left it open.
  void onModal(std::function<void(ui::Form&)> step) { steps_.push_back(std::move(step)); }
  // The same for the very next modal window, before the steps queued.
  void onNextModal(std::function<void(ui::Form&)> step) { steps_.push_front(std::move(step)); }
  // Clicks "Automático" (the batch command).
  void clickAutomatico();
  // Names of the modal windows shown so far.
  const std::vector<std::string>& modalForms() const { return frontEnd_.modalForms(); }

  // A person in the list window: clicks, typed codes in the insert box.
  static void click(ui::Form& f, const std::string& button);
  static void typeCode(batch::TFrmLote& lote, long long code);
  // A person's edit of a grid cell (row from 0).
  static void editCell(batch::TFrmLote& lote, int row, const std::string& field, const std::string& text);

 private:
  testsupport::StoreFixture& stores_;
  std::filesystem::path listas_;
  FrontEndWithHook frontEnd_;
  workspace::TFormPrincipal* window_ = nullptr;
  std::deque<std::function<void(ui::Form&)>> steps_;
};

// The processed rows of a list window as text per field name.
std::string cell(batch::TFrmLote& lote, int row, const std::string& field);

}  // namespace batchtest
