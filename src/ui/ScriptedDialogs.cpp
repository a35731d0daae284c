/*
 * Answers dialogs from a queue of replies instead of showing them. Each dialog call fills a
 * ShownDialog from its request, chooses an answer by looking at the front of replies_, removes
 * that reply if the dialog uses or rejects it, and ends in record(), which stores the entry, tells
 * onShown and may throw. The queue changes before record() runs, so a caller that catches
 * UnexpectedDialog finds the rejected reply already gone.
 */
#include "ui/ScriptedDialogs.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

bool has(const MsgButtons& buttons, MsgButton b) {
  return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

// The answer of a box that is closed without choosing.
MsgButton closedAnswer(const MsgButtons& buttons) {
  // A box with Yes and No closes as No; one listing Abort, Retry, Ignore in that order has neither
  // Cancel nor No, so it closes as Abort.
  if (has(buttons, MsgButton::Cancel)) return MsgButton::Cancel;
  if (has(buttons, MsgButton::No)) return MsgButton::No;
  return buttons.empty() ? MsgButton::Ok : buttons.front();
}

// std::all_of is true for an empty list, so the emptiness test keeps a box without buttons from
// counting as an OK box.
bool onlyOk(const MsgButtons& buttons) {
  return !buttons.empty() && std::all_of(buttons.begin(), buttons.end(), [](MsgButton b) { return b == MsgButton::Ok; });
}

std::string describeDialog(const ShownDialog& d) {
  std::string s = std::string(dialogKindName(d.kind)) + " \"" + d.caption + "\": \"" + d.text + "\"";
  if (d.kind == DialogKind::MessageBox) {
    s += " [";
    for (std::size_t i = 0; i < d.buttons.size(); ++i) s += (i ? " " : "") + std::string(buttonName(d.buttons[i]));
    s += "]";
  }
  return s;
}

}  // namespace

// Only the comparison uses the lowered copy: "YES" becomes the Yes button, while "Lista1" matches
// no button name and is kept as typed.
Reply Reply::parse(const std::string& word) {
  std::string lower;
  // std::tolower is undefined for negative values other than EOF, which a plain char may hold for
  // bytes from 0x80 up, hence the cast.
  for (char c : word) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (MsgButton b : {MsgButton::Yes, MsgButton::No, MsgButton::Ok, MsgButton::Cancel, MsgButton::Abort,
                      MsgButton::Retry, MsgButton::Ignore})
    if (lower == buttonName(b)) return of(b);
  return ofText(word);
}

std::string Reply::describe() const { return kind == Kind::Button ? buttonName(button) : "\"" + text + "\""; }

const char* dialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::InputQuery: return "prompt";
    case DialogKind::OpenFile: return "open dialog";
    case DialogKind::SaveFile: return "save dialog";
  }
  return "?";
}

// Keeps its own copy, because the entry record() throws from is a parameter that is gone once the
// exception leaves it.
UnexpectedDialog::UnexpectedDialog(const ShownDialog& dialog)
    : std::runtime_error("unexpected " + describeDialog(dialog)), dialog_(dialog) {}

std::vector<ShownDialog> ScriptedDialogs::failures() const {
  std::vector<ShownDialog> out;
  for (const ShownDialog& d : shown_)
    if (d.failed) out.push_back(d);
  return out;
}

void ScriptedDialogs::record(ShownDialog dialog) {
  // Stored before the callback and the throw, so a failed dialog is listed even when an exception
  // ends the call.
  shown_.push_back(dialog);
  if (onShown) onShown(dialog);
  if (dialog.failed && !lenient_) throw UnexpectedDialog(dialog);
}

MsgButton ScriptedDialogs::messageBox(const MessageBoxRequest& request) {
  ShownDialog d;
  d.kind = DialogKind::MessageBox;
  d.caption = request.caption;
  d.text = request.text;
  d.icon = request.icon;
  d.buttons = request.buttons;
  d.defaultButton = request.defaultButton;
  MsgButton answer = closedAnswer(request.buttons);
  const bool okBox = onlyOk(request.buttons);
  const bool fits = !replies_.empty() && replies_.front().kind == Reply::Kind::Button &&
                    (has(request.buttons, replies_.front().button) || replies_.front().button == MsgButton::Cancel);
  if (okBox && !(fits && replies_.front().button == MsgButton::Ok)) {
    answer = MsgButton::Ok;  // acknowledged by itself; the reply waits
  } else if (fits) {
    const MsgButton b = replies_.front().button;
    replies_.pop_front();
    // A Cancel the box does not offer becomes its closed answer, so with Yes and No it returns No.
    answer = has(request.buttons, b) ? b : closedAnswer(request.buttons);
  } else {
    if (!replies_.empty()) replies_.pop_front();
    d.failed = true;
  }
  d.answer = buttonName(answer);
  record(d);
  return answer;
}

std::optional<std::string> ScriptedDialogs::inputQuery(const std::string& caption, const std::string& prompt,
                                                        const std::string& initial) {
  ShownDialog d;
  d.kind = DialogKind::InputQuery;
  d.caption = caption;
  d.text = prompt;
  d.initial = initial;
  std::optional<std::string> answer;
  // The kind is tested before the button because ofText() fills button with Ok; tested the other
  // way round, a text reply would return the initial text.
  if (!replies_.empty() && replies_.front().kind == Reply::Kind::Text) {
    answer = replies_.front().text;
  } else if (!replies_.empty() && replies_.front().button == MsgButton::Ok) {
    answer = initial;
  } else if (replies_.empty() || replies_.front().button != MsgButton::Cancel) {
    d.failed = true;
  }
  if (!replies_.empty()) replies_.pop_front();
  d.answer = answer ? *answer : "cancel";
  record(d);
  return answer;
}

std::optional<std::string> ScriptedDialogs::fileDialog(DialogKind kind, const FileDialogRequest& request) {
  ShownDialog d;
  d.kind = kind;
  d.caption = request.title;
  d.text = request.filter;
  d.initial = request.fileName.empty() ? request.initialDir : request.fileName;
  std::optional<std::string> answer;
  // Unlike in inputQuery(), a queued Ok is a failure here, even when the request brings a file
  // name.
  if (!replies_.empty() && replies_.front().kind == Reply::Kind::Text)
    answer = replies_.front().text;
  else if (replies_.empty() || replies_.front().button != MsgButton::Cancel)
    d.failed = true;
  if (!replies_.empty()) replies_.pop_front();
  d.answer = answer ? *answer : "cancel";
  record(d);
  return answer;
}

std::optional<std::string> ScriptedDialogs::openFile(const FileDialogRequest& request) {
  return fileDialog(DialogKind::OpenFile, request);
}

std::optional<std::string> ScriptedDialogs::saveFile(const FileDialogRequest& request) {
  return fileDialog(DialogKind::SaveFile, request);
}

}  // namespace ui
