/*
 * Opens the main window through plugin::CallProc and turns test calls into window events. The
 * constructor sets process-wide state first (workspace state, list folder variable, front end,
 * modal pump), then opens the window and picks the store; the destructor undoes it, so two of
 * these objects must not live at once. Input methods go through event(), which reports failure by
 * its result and not by an exception, so a test learns of an error from the boxes shown or the
 * fields' texts.
 */
#include "support/MainWindow.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "plugin/CallProc.h"
#include "plugin/MainWindows.h"
#include "ui/ExceptionHandler.h"
#include "workspace/ProcessState.h"

namespace testsupport {

MainWindow::MainWindow(const StoreFixture& stores, MainWindowOptions options)
    : stores_(stores), options_(std::move(options)), lists_(stores.folder() / "ListaCalculo") {
  if (options_.grantTables) {
    grant(stores.mainStorePath());
    grant(stores.supportPath());
  }
  workspace::resetState();
  ::setenv("PRELVANTO_LISTAS", lists_.string().c_str(), 1);
  frontEnd_.scripted().setLenient(options_.lenientDialogs);
  ui::setFrontEnd(&frontEnd_);
  // The step leaves the queue before it runs, because it may itself open a modal window, whose
  // pump then takes the next step, or may queue further steps.
  frontEnd_.setModalPump([this](ui::Form& f) {
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step(f);
  });
  plugin::ArgumentsCallProc a;
  a.legend = options_.caption;
  a.idLibrary = options_.libraryId;
  a.dbName = stores.mainStorePath();
  a.usuario = options_.user;
  // Through a server (the Windows suites run so) the host passes the user's
  // password; the embedded engine needs none.
  if (const char* password = std::getenv("ISC_PASSWORD")) a.passwordText = password;
  window_ = plugin::CallProc(a);
  if (!window_ || frontEnd_.activeForm() != window_) {
    // A constructor that throws gets no destructor call, so the windows, the front end pointer and
    // the variable are undone by hand here and in the store check below.
    plugin::destroyAllWindows();
    ui::setFrontEnd(nullptr);
    ::unsetenv("PRELVANTO_LISTAS");
    throw std::runtime_error("the main window did not open");
  }
  if (!options_.store.empty() && options_.store != window_->eLojas->text()) selectStore(options_.store);
  // selectStore drops the results of both selectText and the event, so the text of eLojas is the
  // only proof that the store was picked.
  if (!options_.store.empty() && window_->eLojas->text() != options_.store) {
    plugin::destroyAllWindows();
    ui::setFrontEnd(nullptr);
    ::unsetenv("PRELVANTO_LISTAS");
    throw std::runtime_error("store " + options_.store + " not picked");
  }
}

MainWindow::~MainWindow() {
  // The windows go while their front end is still set. The global pointer must then be cleared,
  // since frontEnd_ is a member and is destroyed right after this body.
  plugin::destroyAllWindows();
  ui::setFrontEnd(nullptr);
  ui::setExceptionHandler({});
  workspace::resetState();
  ::unsetenv("PRELVANTO_LISTAS");
}

void MainWindow::grant(const std::string& path) const {
  // Picks user tables only: a null system flag counts as 0, and views are left out by their
  // non-null rdb$view_blr. The trim removes the padding of the fixed-width name column.
  const auto tables = stores_.query(path,
                                    "select trim(rdb$relation_name) as nome from rdb$relations "
                                    "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
  for (const auto& t : tables) stores_.execute(path, "grant all on " + t.asString("nome") + " to " + options_.user);
}

std::vector<std::string> MainWindow::shownTexts() const {
  std::vector<std::string> out;
  for (const auto& d : const_cast<HookedFrontEnd&>(frontEnd_).scripted().shown()) out.push_back(d.text);
  return out;
}

std::vector<std::string> MainWindow::boxesSinceLastLook() {
  std::vector<std::string> texts;
  const auto& all = dialogs().shown();
  // With seen_ at 2 and five boxes recorded, this returns boxes 2, 3 and 4 and moves seen_ to 5; a
  // second call straight after returns nothing.
  for (std::size_t i = seen_; i < all.size(); ++i) texts.push_back(all[i].text);
  seen_ = all.size();
  return texts;
}

// Compares the whole text and counts from the opening on, whatever boxesSinceLastLook has already
// returned.
int MainWindow::shownCount(const std::string& text) {
  int n = 0;
  for (const auto& d : dialogs().shown())
    if (d.text == text) ++n;
  return n;
}

std::string MainWindow::db() const { return stores_.storePath(window_->eLojas->text()); }

bool MainWindow::event(const std::function<void()>& action) const { return ui::runEvent(action); }

void MainWindow::selectStore(const std::string& store) {
  if (options_.grantTables) grant(stores_.storePath(store));
  event([&] { window_->eLojas->selectText(store); });
}

void MainWindow::pickStore(const std::string& store) {
  if (options_.grantTables) grant(stores_.storePath(store));
  event([&] { window_->eLojas->setFocus(); });
  // A separate event from the focus move, so whatever the focus change triggers has finished
  // before the item is picked. The exception ends inside this event and does not reach the test.
  event([&] {
    if (!window_->eLojas->selectText(store)) throw std::invalid_argument("no store " + store);
  });
}

void MainWindow::stepStore(bool down) {
  event([&] { window_->eLojas->setFocus(); });
  event([&] { window_->pressKey(down ? ui::Key::Down : ui::Key::Up); });
}

void MainWindow::reactivate() {
  event([&] {
    window_->deactivate();
    window_->activate();
  });
}

void MainWindow::load(long long code) {
  focus(*window_->eCodigo);
  event([&] {
    // Selecting the old text first makes the typed digits replace it; otherwise they would be
    // added to the code already there.
    window_->eCodigo->selectAll();
    window_->typeText(std::to_string(code));
  });
  press(ui::Key::Enter);
}

void MainWindow::focus(const std::string& name) { focus(window_->control(name)); }

void MainWindow::focus(ui::Control& control) {
  event([&] { control.setFocus(); });
}

void MainWindow::press(ui::Key key, ui::Shift shift) {
  // Keys other than these three are sent with character 0, so a printable character belongs in
  // typeKeys.
  char32_t ch = 0;
  if (key == ui::Key::Enter) ch = ui::kEnterChar;
  if (key == ui::Key::Backspace) ch = ui::kBackspaceChar;
  if (key == ui::Key::Escape) ch = ui::kEscapeChar;
  event([&] { window_->pressKey(key, shift, ch); });
}

void MainWindow::typeKeys(const std::string& utf8) {
  event([&] { window_->typeText(utf8); });
}

// Works on whichever control has the focus at the call. As Enter may move the focus, consecutive
// calls can fill consecutive fields.
void MainWindow::typeOver(const std::string& text) {
  event([&] {
    if (window_->focused()) window_->focused()->selectAll();
    window_->typeText(text);
  });
  press(ui::Key::Enter);
}

void MainWindow::fill(const std::string& field, const std::string& text) {
  // The lookup runs outside any event, so an exception from it would reach the test and not the
  // window's error handler.
  auto& c = window_->control(field);
  focus(c);
  event([&] {
    c.selectAll();
    window_->typeText(text);
  });
  press(ui::Key::Enter);
}

void MainWindow::pass(const std::string& field) {
  focus(field);
  press(ui::Key::Enter);
}

void MainWindow::clickWrite() {
  event([&] { window_->btGravar->click(); });
}

void MainWindow::clickAutomatic() { clickButton(*window_, "Button5"); }

std::string MainWindow::focused() const {
  return window_->focused() ? window_->focused()->name() : std::string();
}

// Lookup, focus and click share one event: if one of them throws, the rest is skipped.
void clickButton(ui::Form& form, const std::string& button) {
  ui::runEvent([&] {
    auto& b = form.get<ui::Button>(button);
    // As a person's click: a button that never takes the focus leaves it
    // where it is.
    if (b.canFocus()) b.setFocus();
    b.click();
  });
}

void expectFields(const MainWindow& window, const std::string& expected) {
  std::istringstream in(expected);
  std::string pair;
  // Pairs are split at white space, so an expected text cannot contain a blank. "eCusto=170,80"
  // gives field eCusto and text 170,80, and "eCusto=" expects an empty field.
  while (in >> pair) {
    const auto eq = pair.find('=');
    // A pair without "=" ends the function here, leaving the later pairs unchecked.
    ASSERT_NE(eq, std::string::npos) << pair;
    const std::string field = pair.substr(0, eq);
    EXPECT_EQ(window.text(field), pair.substr(eq + 1)) << field;
  }
}

}  // namespace testsupport
