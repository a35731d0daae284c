/*
 * Reads a script line by line and carries out each line as user input on the active window of a
 * headless front end. runLine splits off the action, perform finds the control and acts through
 * event(), and checkReportedErrors then turns errors raised on the way into failures. The
 * constructor hooks into the front end: dialogs are printed as JSON when shown, and a modal window
 * reads on in the same script until it closes. Failures add up in failures_ while the script goes
 * on, and the state of windows is printed through dumpControl.
 */
#include "cli/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>

#include "cli/Json.h"
#include "platform/Utf8.h"
#include "plugin/ErrorReport.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"

namespace cli {

namespace {

// Works byte by byte; the cast matters because tolower is undefined for negative values, which
// UTF-8 bytes can be in a signed char.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first word of `text` and what follows the blank after it.
std::pair<std::string, std::string> splitWord(const std::string& text) {
  // Only one blank is dropped, so further blanks belong to the text: "type Edit1  x" types a blank
  // and then x.
  const auto blank = text.find(' ');
  if (blank == std::string::npos) return {text, ""};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

// Unlike splitWord, takes runs of blanks and tabs as one gap, so no empty names come out.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> r;
  std::string w;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) r.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) r.push_back(w);
  return r;
}

struct KeyPress {
  ui::Key key = ui::Key::None;
  ui::Shift shift;
  char32_t ch = 0;
};

// Tries the key words first, in any case, and a single character last. An empty or unknown name
// gives nullopt.
std::optional<KeyPress> parseKey(const std::string& name) {
  const std::string k = lower(name);
  static const std::pair<const char*, ui::Key> named[] = {
      {"enter", ui::Key::Enter},       {"return", ui::Key::Enter},  {"tab", ui::Key::Tab},
      {"esc", ui::Key::Escape},        {"escape", ui::Key::Escape}, {"backspace", ui::Key::Backspace},
      {"delete", ui::Key::Delete},     {"del", ui::Key::Delete},    {"insert", ui::Key::Insert},
      {"left", ui::Key::Left},         {"right", ui::Key::Right},   {"up", ui::Key::Up},
      {"down", ui::Key::Down},         {"home", ui::Key::Home},     {"end", ui::Key::End},
      {"pageup", ui::Key::PageUp},     {"pagedown", ui::Key::PageDown},
      {"f1", ui::Key::F1},   {"f2", ui::Key::F2},   {"f3", ui::Key::F3},   {"f4", ui::Key::F4},
      {"f5", ui::Key::F5},   {"f6", ui::Key::F6},   {"f7", ui::Key::F7},   {"f8", ui::Key::F8},
      {"f9", ui::Key::F9},   {"f10", ui::Key::F10}, {"f11", ui::Key::F11}, {"f12", ui::Key::F12},
  };
  if (k == "shift+tab") return KeyPress{ui::Key::Tab, ui::Shift{true, false, false}, 0};
  if (k == "space") return KeyPress{ui::Key::Character, {}, U' '};
  for (const auto& [word, key] : named)
    if (k == word) return KeyPress{key, {}, 0};
  // Counts code points of the name as typed, not of the lowered k: "A" stays a capital, and "é" is
  // one character although it has two bytes in UTF-8.
  const std::u32string cps = platform::utf8CodePoints(name);
  if (cps.size() == 1) return KeyPress{ui::Key::Character, {}, cps[0]};
  return std::nullopt;
}

// nullopt means neither word list matched, which the caller must tell apart from false.
std::optional<bool> parseChecked(const std::string& text) {
  const std::string t = lower(text);
  if (t == "1" || t == "true" || t == "yes" || t == "sim" || t == "checked") return true;
  if (t == "0" || t == "false" || t == "no" || t == "não" || t == "nao" || t == "unchecked") return false;
  return std::nullopt;
}

bool isEditKind(ui::ControlKind k) {
  return k == ui::ControlKind::Edit || k == ui::ControlKind::NumericEdit || k == ui::ControlKind::LabeledEdit ||
         k == ui::ControlKind::SpinEdit || k == ui::ControlKind::DatePicker;
}

bool isCheckKind(ui::ControlKind k) {
  return k == ui::ControlKind::CheckBox || k == ui::ControlKind::RadioButton;
}

// Writes one complete object, so the caller must have written a key just before. The casts trust
// kind(): a control has to be of the class that its kind stands for.
void dumpControl(Json& j, const ui::Control& c) {
  j.beginObject().key("kind").value(ui::kindName(c.kind()));
  switch (c.kind()) {
    case ui::ControlKind::LabeledEdit:
      j.key("label").value(static_cast<const ui::LabeledEdit&>(c).labelCaption());
      j.key("text").value(c.text());
      break;
    case ui::ControlKind::Edit:
    case ui::ControlKind::NumericEdit:
    case ui::ControlKind::SpinEdit:
    case ui::ControlKind::DatePicker:
      j.key("text").value(c.text());
      break;
    case ui::ControlKind::ComboBox: {
      const auto& box = static_cast<const ui::ComboBox&>(c);
      j.key("text").value(box.text());
      j.key("items").strings(box.items());
      j.key("selected");
      // The index is checked at both ends, so no selection (such as -1) gives null instead of a
      // read outside the items.
      if (box.itemIndex() >= 0 && box.itemIndex() < static_cast<int>(box.items().size()))
        j.value(box.items()[box.itemIndex()]);
      else
        j.null();
      break;
    }
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::RadioButton:
      j.key("caption").value(c.caption());
      j.key("checked").value(static_cast<const ui::CheckBox&>(c).checked());
      break;
    case ui::ControlKind::DataGrid: {
      const auto& grid = static_cast<const ui::DataGrid&>(c);
      j.key("columns").beginArray();
      for (const auto& col : grid.columns()) j.value(col.title.empty() ? col.field : col.title);
      j.endArray();
      j.key("rows").beginArray();
      // A grid without a source gives an empty rows array and no currentRow key.
      if (const ui::GridSource* src = grid.source()) {
        for (int r = 0; r < src->rowCount(); ++r) {
          j.beginArray();
          for (const auto& col : grid.columns()) j.value(src->cellText(r, col.field));
          j.endArray();
        }
        j.endArray();
        // Counted from 1, to match select: "select Grid 3" sets row 2 of the source, and a dump
        // then shows 3.
        j.key("currentRow").value(src->currentRow() + 1);
      } else {
        j.endArray();
      }
      break;
    }
    case ui::ControlKind::BarChart: {
      const auto& chart = static_cast<const ui::BarChart&>(c);
      j.key("caption").value(c.caption());
      j.key("unit").value(chart.unit());
      j.key("bars").beginArray();
      for (const auto& bar : chart.bars()) {
        j.beginObject();
        j.key("label").value(bar.label);
        // Bars are rounded to whole numbers, halves away from zero (2.5 gives 3), while line
        // charts below keep their fractions.
        j.key("value").value(static_cast<long long>(std::llround(bar.value)));
        j.endObject();
      }
      j.endArray();
      break;
    }
    case ui::ControlKind::LineChart: {
      const auto& chart = static_cast<const ui::LineChart&>(c);
      j.key("caption").value(c.caption());
      j.key("labels").strings(chart.labels());
      j.key("series").beginArray();
      for (const auto& s : chart.series()) {
        j.beginObject();
        j.key("name").value(s.name);
        j.key("values").beginArray();
        for (double v : s.values) j.number(v);
        j.endArray();
        j.endObject();
      }
      j.endArray();
      break;
    }
    case ui::ControlKind::PopupMenu: {
      j.key("items").beginArray();
      for (const auto& item : static_cast<const ui::PopupMenu&>(c).items()) j.value(item.caption);
      j.endArray();
      break;
    }
    default:
      j.key("caption").value(c.caption());
      break;
  }
  j.key("enabled").value(c.enabled());
  j.key("visible").value(c.visible());
  j.key("readOnly").value(c.readOnly());
  j.endObject();
}

std::string dialogJson(const ui::ShownDialog& d) {
  Json j;
  j.beginObject();
  j.key("dialog").value(ui::dialogKindName(d.kind));
  j.key("caption").value(d.caption);
  j.key("text").value(d.text);
  j.key("icon").value(ui::iconName(d.icon));
  j.key("buttons").beginArray();
  for (ui::MsgButton b : d.buttons) j.value(ui::buttonName(b));
  j.endArray();
  // A message box has no initial text or path, so the key is left out for it.
  if (d.kind != ui::DialogKind::MessageBox) j.key("initial").value(d.initial);
  j.key("answer").value(d.answer);
  j.endObject();
  return j.str();
}

// A window counts as closed once it is hidden or has a modal result, whichever comes first.
bool modalOpen(const ui::Form& f) { return f.visible() && f.modalResult() == ui::modal::None; }

}  // namespace

// Takes the present error count as the baseline, so errors reported before the runner existed are
// not charged to the script. The hooks set here hold this, so the runner must not be moved or
// outlive frontEnd.
ScriptRunner::ScriptRunner(ui::HeadlessFrontEnd& frontEnd, std::ostream& out, std::ostream& err)
    : frontEnd_(frontEnd), out_(out), err_(err), reportedSeen_(plugin::ErrorsReported()) {
  auto& dialogs = frontEnd_.scripted();
  dialogs.setLenient(true);
  dialogs.onShown = [this](const ui::ShownDialog& d) {
    out_ << dialogJson(d) << std::endl;
    if (d.failed)
      failLine(std::string("no reply was queued for this ") + ui::dialogKindName(d.kind) + " (answered \"" +
               d.answer + "\"): " + d.text);
  };
  frontEnd_.setModalPump([this](ui::Form& form) {
    std::string line;
    while (modalOpen(form) && nextLine(line)) runLine(line);
    if (modalOpen(form))
      err_ << "prelvanto: the script ended with the window " << form.name() << " open; it is closed"
           << std::endl;
  });
}

// Both hooks point to this object and would dangle if the front end kept them.
ScriptRunner::~ScriptRunner() {
  frontEnd_.setModalPump({});
  frontEnd_.scripted().onShown = nullptr;
}

// The stream is only borrowed, for the length of this call. Results of single lines are not looked
// at, since failures_ has already counted them.
void ScriptRunner::run(std::istream& script) {
  script_ = &script;
  std::string line;
  while (nextLine(line)) runLine(line);
  // From here on nextLine returns false, so a window opened later cannot read from a stream that
  // may be gone.
  script_ = nullptr;
  // Replies left over give a notice but do not count as a failure.
  if (!frontEnd_.scripted().pending().empty())
    err_ << "prelvanto: " << frontEnd_.scripted().pending().size()
         << " queued answer(s) were not used by any dialog" << std::endl;
}

// Counts comments and empty lines too, so that the number matches the line in the script file. The
// trailing '\r' of a file with Windows line ends would otherwise become part of a name or text.
bool ScriptRunner::nextLine(std::string& line) {
  if (!script_ || !std::getline(*script_, line)) return false;
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void ScriptRunner::fail(const std::string& message) {
  ++failures_;
  err_ << "prelvanto: " << message << std::endl;
}

// Returns false at all times, so callers can report and give up in one return statement. Before
// the first line is read lineNumber_ is 0 and the message has no prefix.
bool ScriptRunner::failLine(const std::string& message) {
  fail(lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + message : message);
  return false;
}

// Keeps the text of an exception and throws it on, so that runEvent still sees the original.
// checkReportedErrors reads the kept text after the line.
bool ScriptRunner::event(const std::function<void()>& action) {
  return ui::runEvent([&] {
    try {
      action();
    } catch (const std::exception& e) {
      escapedError_ = e.what();
      throw;
    } catch (...) {
      escapedError_ = "Exceção desconhecida";
      throw;
    }
  });
}

void ScriptRunner::checkReportedErrors(const std::string& when) {
  // The plug-in's handler counts what reached it, also from events that a
  // front end delivered on its own (an activation); an event of the runner
  // that failed reached whatever handler is installed.
  const auto now = plugin::ErrorsReported();
  // The plug-in's own report comes before escapedError_, so an error known to both is told once.
  // If the count rose from 2 to 4, the line still gives one failure, with the last text.
  std::optional<std::string> message;
  if (now > reportedSeen_)
    message = plugin::LastErrorReported();
  else
    message = escapedError_;
  // Both are reset before the early return, so an error cannot be charged to a later line.
  reportedSeen_ = now;
  escapedError_.reset();
  if (!message) return;
  const std::string what = "an error reached the error handler: " + *message;
  if (when.empty())
    failLine(what);
  else
    fail(what + " (" + when + ")");
}

// Only the action is lowered; names and texts stay as written.
bool ScriptRunner::runLine(const std::string& raw) {
  size_t start = raw.find_first_not_of(" \t");
  if (start == std::string::npos || raw[start] == '#') return true;
  const auto [action, rest] = splitWord(raw.substr(start));
  const int failuresBefore = failures_;
  const bool ok = perform(lower(action), rest);
  checkReportedErrors("");
  // The count is compared as well because a dialog without a reply, or a line run inside a modal
  // window, adds a failure without making perform return false.
  return ok && failures_ == failuresBefore;
}

// Refuses what a user could not reach, where a bare setFocus call would skip these checks.
bool ScriptRunner::focusLikeAPerson(ui::Control& c) {
  if (!c.canFocus()) return failLine(c.name() + " (" + ui::kindName(c.kind()) + ") cannot take the focus");
  if (!c.showing()) return failLine(c.name() + " is not visible");
  if (!c.effectivelyEnabled()) return failLine(c.name() + " is disabled");
  return event([&] { c.setFocus(); });
}

// The steps of a mouse click, each an event of its own, in the order a
// person's click brings them: the press (focus, mouse-down), the release's
// click, then the mouse-up.
bool ScriptRunner::clickLikeAPerson(ui::Control& c) {
  // The mouse events carry the middle of the control, by whole-number division: a size of 75 by 25
  // gives 37, 12.
  const ui::Geometry& g = c.geometry();
  const int x = g.width / 2, y = g.height / 2;
  // The focus is left alone if the control has it already or cannot take it. An event that fails
  // ends the click, so the later steps are not sent.
  if (c.canFocus() && !c.focused() && !event([&] { c.setFocus(); })) return false;
  if (c.onMouseDown && !event([&] { c.onMouseDown(c, ui::MouseButton::Left, {}, x, y); })) return false;
  // Classes with a click() of their own are clicked through it; for the others the onClick handler
  // is called directly, if one is set.
  const bool clicked = event([&] {
    if (auto* box = dynamic_cast<ui::CheckBox*>(&c))
      box->click();
    else if (auto* button = dynamic_cast<ui::Button*>(&c))
      button->click();
    else if (auto* label = dynamic_cast<ui::Label*>(&c))
      label->click();
    else if (c.onClick)
      c.onClick(c);
  });
  if (!clicked) return false;
  if (c.onMouseUp && !event([&] { c.onMouseUp(c, ui::MouseButton::Left, {}, x, y); })) return false;
  return true;
}

bool ScriptRunner::perform(const std::string& action, const std::string& rest) {
  auto& dialogs = frontEnd_.scripted();
  // Handled before the active window is looked up, so a reply can be queued while no window is
  // open.
  if (action == "answer") {
    if (rest.empty()) return failLine("answer needs a reply");
    dialogs.queue(ui::Reply::parse(rest));
    return true;
  }

  // Looked up anew for each line, since the line before may have opened or closed a window.
  ui::Form* form = frontEnd_.activeForm();
  if (!form) return failLine("no window is open");

  if (action == "dump") {
    const std::vector<std::string> names = words(rest);
    // Printed before unknown names are reported: each of them shows as null in the object, and the
    // first one then fails the line.
    out_ << dump(*form, names) << std::endl;
    for (const std::string& n : names)
      if (!form->find(n)) return failLine("unknown control '" + n + "' in window " + form->name());
    return true;
  }
  if (action == "key") {
    const auto key = parseKey(rest);
    if (!key) return failLine("unknown key '" + rest + "'");
    // Characters and special keys go different ways: "key a" types a character, "key Enter"
    // presses a key.
    if (key->key == ui::Key::Character) return event([&] { form->typeChar(key->ch); });
    return event([&] { form->pressKey(key->key, key->shift); });
  }

  // For these three the first word is the name and the rest is the text: "set Edit1 1 234" gives
  // Edit1 the text "1 234". For focus and click the whole rest is the name.
  const bool withText = action == "type" || action == "set" || action == "select";
  if (!withText && action != "focus" && action != "click") return failLine("unknown action '" + action + "'");
  const auto [name, text] = withText ? splitWord(rest) : std::pair<std::string, std::string>{rest, ""};
  if (name.empty()) return failLine(action + " needs a control name");
  ui::Control* c = form->find(name);
  if (!c) return failLine("unknown control '" + name + "' in window " + form->name());
  const ui::ControlKind kind = c->kind();

  if (action == "focus") return focusLikeAPerson(*c);

  if (action == "type") {
    if (!focusLikeAPerson(*c)) return false;
    // One event per code point, so a letter of several bytes is typed once; the first event that
    // fails ends the typing.
    for (char32_t ch : platform::utf8CodePoints(text))
      if (!event([&] { form->typeChar(ch); })) return false;
    return true;
  }

  if (action == "set") {
    if (!isEditKind(kind) && kind != ui::ControlKind::ComboBox && !isCheckKind(kind))
      return failLine(name + " (" + ui::kindName(kind) + ") has no text to set");
    if (c->readOnly()) return failLine(name + " is read-only");
    if (!focusLikeAPerson(*c)) return false;
    bool ok = true;
    if (isEditKind(kind)) {
      ok = event([&] { c->setText(text); });
    } else if (kind == ui::ControlKind::ComboBox) {
      auto& box = static_cast<ui::ComboBox&>(*c);
      // Starts as true so that an exception inside selectText is not mistaken for a missing item:
      // then ok is false and the error itself is reported.
      bool found = true;
      ok = event([&] { found = box.selectText(text); });
      if (!found) return failLine(name + " has no item '" + text + "'");
    } else {
      const auto wanted = parseChecked(text);
      if (!wanted) return failLine("'" + text + "' is neither checked nor unchecked");
      auto& box = static_cast<ui::CheckBox&>(*c);
      // A click flips the state, so it is sent only when the box differs from the wanted one.
      if (box.checked() != *wanted) ok = event([&] { box.click(); });
    }
    if (!ok) return false;
    // Setting the value does not leave the control; the Tab does, so that what hangs on leaving it
    // takes place.
    return event([&] { form->pressKey(ui::Key::Tab); });
  }

  if (action == "click") {
    // Tested here without canFocus, because controls that cannot take the focus may be clicked
    // too.
    if (!c->showing()) return failLine(name + " is not visible");
    if (!c->effectivelyEnabled()) return failLine(name + " is disabled");
    return clickLikeAPerson(*c);
  }

  // select
  if (text.empty()) return failLine("select needs an item");
  // Same choice as set makes, but without the Tab, so the focus stays on the list.
  if (kind == ui::ControlKind::ComboBox) {
    if (!focusLikeAPerson(*c)) return false;
    auto& box = static_cast<ui::ComboBox&>(*c);
    bool found = true;
    const bool ok = event([&] { found = box.selectText(text); });
    if (!found) return failLine(name + " has no item '" + text + "'");
    return ok;
  }
  // A menu is picked from directly, with no focus or visibility test.
  if (kind == ui::ControlKind::PopupMenu) {
    auto& menu = static_cast<ui::PopupMenu&>(*c);
    bool found = true;
    const bool ok = event([&] { found = menu.pick(text); });
    if (!found) return failLine(name + " has no item '" + text + "'");
    return ok;
  }
  if (kind == ui::ControlKind::DataGrid) {
    auto& grid = static_cast<ui::DataGrid&>(*c);
    ui::GridSource* src = grid.source();
    int row = 0;
    try {
      // stoi throws both for text without a number and for one too large for int; either way the
      // line fails with the same message.
      row = std::stoi(text);
    } catch (...) {
      return failLine("'" + text + "' is no row number");
    }
    // Rows count from 1 here, so with 5 rows 1 to 5 pass and 0 is refused.
    if (!src || row < 1 || row > src->rowCount()) return failLine(name + " has no row " + text);
    if (!focusLikeAPerson(*c)) return false;
    // The source moves first and the grid is refreshed after it, within one event, so an error in
    // either step fails the line.
    return event([&] {
      src->setCurrentRow(row - 1);
      grid.refresh();
    });
  }
  return failLine(name + " (" + ui::kindName(kind) + ") has no items to select");
}

// Without names it writes all controls of the form, otherwise those named, in the order asked for.
std::string ScriptRunner::dump(const ui::Form& form, const std::vector<std::string>& names) {
  Json j;
  j.beginObject();
  j.key("window").value(form.name());
  j.key("caption").value(form.caption());
  j.key("focused");
  if (form.focused())
    j.value(form.focused()->name());
  else
    j.null();
  j.key("controls").beginObject();
  if (names.empty()) {
    for (const ui::Control* c : form.controls()) {
      j.key(c->name());
      dumpControl(j, *c);
    }
  } else {
    for (const std::string& n : names) {
      j.key(n);
      if (const ui::Control* c = form.find(n))
        dumpControl(j, *c);
      else
        j.null();
    }
  }
  j.endObject();
  j.endObject();
  return j.str();
}

}  // namespace cli
