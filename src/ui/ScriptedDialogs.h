#pragma once
// Dialogs without a display, for tests and the command line: every box,
// prompt and file dialog is recorded, and answered from a queue of replies.
//
// Answering, one queued reply per dialog, taken from the front:
//   - a message box takes a button reply that is one of its buttons; the
//     reply Cancel closes the box (Cancel, else No, else OK when the box
//     has no Cancel button);
//   - a box with only an OK button needs no reply: it is acknowledged by
//     itself and leaves a queued reply other than "ok" for the next dialog;
//   - a text prompt takes a text reply (the new text), Ok (keep the initial
//     text) or Cancel (nullopt);
//   - a file dialog takes a text reply (the path) or Cancel (nullopt).
// A dialog with no fitting reply (none queued, or one of the wrong kind,
// which is then dropped) is a failure: it is recorded in failures() and, in
// strict mode (the default), throws UnexpectedDialog; in lenient mode the
// dialog is answered as if closed (Cancel, else No, else the first button;
// nullopt for prompts and file dialogs).
//
//   ui::ScriptedDialogs d;
//   d.queue(ui::MsgButton::Yes);
//   d.queue(ui::Reply::ofText("lista1"));
//   ... run the window ...
//   EXPECT_EQ(d.shown().at(0).text, "Confirma limpar lista ativa?");
//   EXPECT_TRUE(d.failures().empty());
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Dialogs.h"

namespace ui {

// One queued answer: a button, or a text (prompt value, file path).
struct Reply {
  enum class Kind { Button, Text };
  Kind kind = Kind::Button;
  MsgButton button = MsgButton::Ok;
  std::string text;

  static Reply of(MsgButton b) { return {Kind::Button, b, {}}; }
  static Reply ofText(std::string t) { return {Kind::Text, MsgButton::Ok, std::move(t)}; }
  // A script's word: "yes", "no", "ok", "cancel", "abort", "retry",
  // "ignore" (any case) are buttons; anything else is a text.
  static Reply parse(const std::string& word);
  // "yes", or the text in double quotes.
  std::string describe() const;
};

enum class DialogKind { MessageBox, InputQuery, OpenFile, SaveFile };
const char* dialogKindName(DialogKind kind);

// What was shown and how it was answered.
struct ShownDialog {
  DialogKind kind = DialogKind::MessageBox;
  std::string caption;  // box caption, prompt caption, file dialog title
  std::string text;     // box text, prompt text; file dialogs: the filter
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons;                  // message boxes only
  std::optional<MsgButton> defaultButton;
  std::string initial;                 // prompt's initial text, dialog's file name or folder
  // The answer given: the button's name ("yes"), the text or path, or
  // "cancel" for a cancelled prompt or file dialog.
  std::string answer;
  bool failed = false;  // no fitting reply was queued
};

class UnexpectedDialog : public std::runtime_error {
 public:
  explicit UnexpectedDialog(const ShownDialog& dialog);
  const ShownDialog& dialog() const { return dialog_; }

 private:
  ShownDialog dialog_;
};

class ScriptedDialogs : public Dialogs {
 public:
  ScriptedDialogs() = default;

  // Replies wait in order; each dialog takes at most one.
  void queue(Reply reply) { replies_.push_back(std::move(reply)); }
  void queue(MsgButton button) { queue(Reply::of(button)); }
  const std::deque<Reply>& pending() const { return replies_; }
  void clearReplies() { replies_.clear(); }

  // Lenient: a dialog without a fitting reply is recorded as a failure and
  // answered as closed, instead of throwing UnexpectedDialog.
  void setLenient(bool lenient) { lenient_ = lenient; }
  bool lenient() const { return lenient_; }

  // Every dialog shown, oldest first; the failures among them.
  const std::vector<ShownDialog>& shown() const { return shown_; }
  std::vector<ShownDialog> failures() const;
  void clearShown() { shown_.clear(); }

  // Called for each dialog once its answer is decided (before a failure
  // throws), e.g. to print it.
  std::function<void(const ShownDialog&)> onShown;

  int beeps() const { return beeps_; }
  bool waitCursor() const { return waitCursor_; }
  int messagesProcessed() const { return processed_; }

  MsgButton messageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  // Counted only; nothing sounds.
  void beep() override { ++beeps_; }
  void setWaitCursor(bool wait) override { waitCursor_ = wait; }
  void processMessages() override { ++processed_; }

 private:
  std::optional<std::string> fileDialog(DialogKind kind, const FileDialogRequest& request);
  // Records the dialog, tells onShown, throws when it failed in strict mode.
  void record(ShownDialog dialog);

  std::deque<Reply> replies_;
  std::vector<ShownDialog> shown_;
  bool lenient_ = false;
  int beeps_ = 0;
  bool waitCursor_ = false;
  int processed_ = 0;
};

}  // namespace ui
