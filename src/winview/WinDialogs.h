#pragma once
// The dialogs service with real Windows dialogs: message boxes, the text
// prompt, the open and save file dialogs, beep, wait cursor and pending
// messages.
//
// Every dialog is modal over the active window of the thread and returns
// when the person answers. The buttons read in Portuguese ("Sim", "Não",
// "Cancelar" ...), as the system's Windows toolkit writes them.
#include <string>

#include "ui/Dialogs.h"
#include "ui/NestedLoops.h"
#include "winview/Win32.h"

namespace winview {

class WinDialogs : public ui::Dialogs {
 public:
  // Each dialog shown counts as a nested loop in `loops` (the front
  // end's), or in a count of the dialogs' own.
  WinDialogs() : loops_(&ownLoops_) {}
  explicit WinDialogs(ui::NestedLoops& loops) : loops_(&loops) {}
  WinDialogs(const WinDialogs&) = delete;
  WinDialogs& operator=(const WinDialogs&) = delete;
  ~WinDialogs() override;

  // A box closed without a choice answers Cancel when it has that button,
  // otherwise its only (or first) button. Buttons the system box has no
  // set for are shown as the nearest set that holds them all.
  ui::MsgButton messageBox(const ui::MessageBoxRequest& request) override;
  std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
  std::optional<std::string> openFile(const ui::FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const ui::FileDialogRequest& request) override;
  void beep() override;
  // A switch: true shows the wait cursor over the front end's windows,
  // false the normal one, however many true calls came before.
  void setWaitCursor(bool wait) override;
  bool waiting() const { return waiting_; }
  // Dispatches every pending message of the thread (paint and input), as
  // the system's Windows toolkit does while long work reports progress.
  void processMessages() override;

 private:
  bool waiting_ = false;
  ui::NestedLoops ownLoops_;
  ui::NestedLoops* loops_;
};

// The caption a box gets when the request has none ("Informação", "Erro",
// "Aviso", "Confirmação").
const char* defaultCaption(ui::MsgIcon icon);
// The Portuguese text of a button of the system's message box.
const wchar_t* buttonText(ui::MsgButton button);
// "Planilhas (*.xlsx;*.xls)|*.xlsx;*.xls" as the file dialogs take it:
// each part ended by a NUL, the whole by another.
std::wstring toDialogFilter(const std::string& windowsFilter);

}  // namespace winview
