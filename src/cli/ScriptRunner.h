#pragma once
// A script of a person's actions on the plug-in's windows, one action per
// line, run on whichever window is active (the top one of the headless
// front end, so modal windows too: while one is open, the modal pump reads
// the following lines from the same script and drives it).
//
//   focus NAME          give the control the focus (as a click into it)
//   type NAME TEXT      focus, then each character of TEXT as a key press
//   set NAME TEXT       focus, replace the text (lists: pick the item; check
//                       boxes: 1/0, yes/no, true/false), then Tab
//   key KEY             Enter, Tab, Shift+Tab, Esc, Backspace, Delete, F1 to
//                       F12, arrows, Home, End, or one character
//   click NAME          a person's click on the control: the focus to it when
//                       it takes the focus, then its mouse-down, its click
//                       (a check box or radio button toggles) and its mouse-up
//   select NAME ITEM    pick ITEM in a list (or a popup menu's item; a grid's
//                       row by number, from 1)
//   answer REPLY        queue the reply for the next dialog: yes, no, ok,
//                       cancel, or a text or file path
//   dump [NAME...]      print the active window as one JSON object
//   # ...               a comment; empty lines are skipped
//
// Output (the runner's `out`): every dialog shown as one JSON line
// {"dialog":"message box","caption":..,"text":..,"icon":..,"buttons":[..],
//  "answer":..}, and each dump as one JSON line. A box with only an OK button
// is acknowledged by itself when no reply is queued. Problems go to `err` as
// one line each and make exitCode() non-zero: a dialog with no fitting reply
// (answered as if closed), an unknown action or control, an action the
// control does not allow (hidden, disabled, read-only), and an error that
// reached the plug-in's error handler (its box is printed as a dialog).
//
// Each step of an action is one event (ui::runEvent), as a message loop
// delivers it, so an error in a handler reaches the installed error handler.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Control;
class Form;
class HeadlessFrontEnd;
}  // namespace ui

namespace cli {

class ScriptRunner {
 public:
  // Takes over the front end's dialogs (lenient, each one printed) and its
  // modal pump while the runner lives.
  ScriptRunner(ui::HeadlessFrontEnd& frontEnd, std::ostream& out, std::ostream& err);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs every line of the script.
  void run(std::istream& script);
  // Runs one line; false when it failed.
  bool runLine(const std::string& line);
  // Records a failure found by the caller (printed as is).
  void fail(const std::string& message);
  // Records a failure when an error reached the plug-in's error handler
  // since the last look (the runner looks after each line itself); `when`
  // says when it happened ("while the plug-in opened").
  void checkReportedErrors(const std::string& when);

  int failures() const { return failures_; }
  int exitCode() const { return failures_ ? 1 : 0; }

  // The dump of a form: all its controls, or only those named.
  static std::string dump(const ui::Form& form, const std::vector<std::string>& names = {});

 private:
  bool nextLine(std::string& line);
  bool perform(const std::string& action, const std::string& rest);
  // One event of an action (ui::runEvent), noting what escaped it.
  bool event(const std::function<void()>& action);
  bool focusLikeAPerson(ui::Control& c);
  bool clickLikeAPerson(ui::Control& c);
  bool failLine(const std::string& message);

  ui::HeadlessFrontEnd& frontEnd_;
  std::ostream& out_;
  std::ostream& err_;
  std::istream* script_ = nullptr;
  int lineNumber_ = 0;
  int failures_ = 0;
  unsigned long long reportedSeen_ = 0;
  std::optional<std::string> escapedError_;
};

}  // namespace cli
