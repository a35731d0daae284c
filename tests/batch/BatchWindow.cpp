/*
 * Opens the main window on the test databases and acts on it through the headless front end. The
 * constructor puts the process state, list folder and modal hook in place before CallProc opens
 * the window, and the destructor takes them away again, windows first. Clicks and typing go
 * through ui::runEvent; a modal window that opens meanwhile takes the next queued step.
 */
#include "BatchWindow.h"

#include <cstdlib>
#include <stdexcept>

#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "ui/ExceptionHandler.h"

namespace batchtest {

BatchWindow::BatchWindow(testsupport::StoreFixture& stores, const std::string& store)
    : stores_(stores), listas_(stores.folder() / "ListaCalculo") {
  workspace::resetState();
  ::setenv("PRELVANTO_LISTAS", listas_.c_str(), 1);
  ui::setFrontEnd(&frontEnd_);
  frontEnd_.setModalPump([this](ui::Form& f) {
    if (steps_.empty()) return;
    // The step leaves the queue before it runs, because it may open another modal window, which
    // must get the following step, or queue more itself.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step(f);
  });
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto";
  a.idBiblioteca = 1;
  a.banco = stores.mainStorePath();
  a.usuario = "DEMO";
  window_ = plugin::CallProc(a);
  if (!window_) throw std::runtime_error("the window did not open");
  if (store != "BRAVON") pickStore(store);
  // Also catches a window that did not start at BRAVON, where no store is picked.
  if (window_->eLojas->text() != store) throw std::runtime_error("store " + store + " not picked");
}

BatchWindow::~BatchWindow() {
  // The windows go while the front end is still set; frontEnd_ itself lives until this body ends.
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  workspace::resetState();
  ::unsetenv("PRELVANTO_LISTAS");
}

std::vector<std::string> BatchWindow::shownTexts() const {
  std::vector<std::string> out;
  for (const auto& d : const_cast<FrontEndWithHook&>(frontEnd_).scripted().shown()) out.push_back(d.text);
  return out;
}

std::string BatchWindow::db() const { return stores_.storePath(window_->eLojas->text()); }

void BatchWindow::pickStore(const std::string& store) {
  ui::runEvent([&] { window_->eLojas->selectText(store); });
}

void BatchWindow::clickAutomatico() {
  ui::runEvent([&] {
    window_->Button5->setFocus();
    window_->Button5->click();
  });
}

void BatchWindow::click(ui::Form& f, const std::string& button) {
  ui::runEvent([&] {
    auto& b = f.get<ui::Button>(button);
    b.setFocus();
    b.click();
  });
}

void BatchWindow::typeCode(batch::TFrmLote& lote, long long code) {
  if (!lote.panInserir->visible()) click(lote, "Button8");
  ui::runEvent([&] {
    lote.eCodigo->setFocus();
    // Selecting the old text lets the typed code replace it.
    lote.eCodigo->selectAll();
    lote.typeText(std::to_string(code));
  });
  ui::runEvent([&] { lote.pressKey(ui::Key::Enter, {}, ui::kEnterChar); });
}

void BatchWindow::editCell(batch::TFrmLote& lote, int row, const std::string& field, const std::string& text) {
  ui::runEvent([&] {
    lote.DBGrid1->setFocus();
    lote.DBGrid1->source()->setCellText(row, field, text);
  });
}

std::string cell(batch::TFrmLote& lote, int row, const std::string& field) {
  return lote.DBGrid1->source()->cellText(row, field);
}

}  // namespace batchtest
