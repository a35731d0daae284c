/*
 * Opens the main window through plugin::CallProc on a headless front end and drives it with
 * simulated events, for tests that need the plug-in's real opening path. Workspace state, the
 * front end pointer and the exception handler belong to the whole process, so only one
 * OpenedWindow should exist at a time. The free functions read and change the fixture's files and
 * rights around it.
 */
#include "OpenedWindow.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/IniFile.h"
#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "workspace/ProcessState.h"
#include "ui/ExceptionHandler.h"

namespace plugintest {

OpenedWindow::OpenedWindow(const testsupport::StoreFixture& stores, const std::string& user) {
  workspace::resetState();
  // Set before CallProc, since the opening itself may show boxes.
  frontEnd_.scripted().setLenient(true);
  ui::setFrontEnd(&frontEnd_);
  plugin::ArgumentosCallProc a;
  a.legenda = "Prelvanto - Cálculo de Preços";
  a.idBiblioteca = 7;
  a.banco = stores.mainStorePath();
  a.usuario = user;
  window_ = plugin::CallProc(a);
  // A constructor that throws gets no destructor call, so the windows and the front end pointer
  // are cleared here.
  if (!window_ || frontEnd_.activeForm() != window_) {
    plugin::destroyAllWindows();
    ui::setFrontEnd(nullptr);
    throw std::runtime_error("the main window did not open");
  }
}

OpenedWindow::~OpenedWindow() {
  // Windows go first, while the front end is still installed; frontEnd_ itself dies only after
  // this body.
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  ui::setExceptionHandler({});
  workspace::resetState();
}

bool OpenedWindow::event(const std::function<void()>& action) const { return ui::runEvent(action); }

void OpenedWindow::pickStore(const std::string& code) const {
  event([&] { window_->eLojas->setFocus(); });
  event([&] {
    // Thrown inside the event, so an unknown code goes to the installed handler and does not leave
    // pickStore.
    if (!window_->eLojas->selectText(code)) throw std::invalid_argument("no store " + code);
  });
}

void OpenedWindow::stepStore(bool down) const {
  event([&] { window_->eLojas->setFocus(); });
  event([&] { window_->pressKey(down ? ui::Key::Down : ui::Key::Up); });
}

void OpenedWindow::reactivate() {
  event([&] {
    window_->deactivate();
    window_->activate();
  });
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string errorLogPath(const testsupport::StoreFixture& stores) {
  return (stores.folder() / "VOQError.log").string();
}

void setDbConfig(const testsupport::StoreFixture& stores, const std::string& key, const std::string& value) {
  platform::IniFile(stores.dbconfigPath().string()).writeString("DB", key, value);
}

void replaceRights(const testsupport::StoreFixture& stores, const std::vector<RightRow>& rows) {
  const std::string suporte = stores.supportPath();
  // All rows go first, so an empty list leaves no rights.
  stores.execute(suporte, "delete from Propriedade");
  for (const RightRow& r : rows)
    stores.execute(suporte, "insert into Propriedade (ID, NOME, VALOR) values (:id, :nome, :valor)",
                   {{"id", r.id}, {"nome", r.nome}, {"valor", r.valor}});
}

}  // namespace plugintest
