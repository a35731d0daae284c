#pragma once
// The dialogs service with real Qt dialogs: message boxes, the text prompt,
// open and save file dialogs, beep, wait cursor and pending events.
//
// Every dialog is application-modal over the active window and returns
// when the person answers. Texts of the buttons are the Portuguese ones of
// the system's Windows toolkit ("Sim", "Não", "Cancelar" ...).
#include <QString>

#include "ui/Dialogs.h"
#include "ui/NestedLoops.h"

namespace qtview {

class QtDialogs : public ui::Dialogs {
 public:
  // Each dialog shown counts as a nested loop in `loops` (the front
  // end's), or in a count of the dialogs' own.
  QtDialogs() : loops_(&ownLoops_) {}
  explicit QtDialogs(ui::NestedLoops& loops) : loops_(&loops) {}
  QtDialogs(const QtDialogs&) = delete;
  QtDialogs& operator=(const QtDialogs&) = delete;
  ~QtDialogs() override;

  // A box closed without a choice answers Cancel when it has that button,
  // otherwise No, otherwise its only (or first) button.
  ui::MsgButton messageBox(const ui::MessageBoxRequest& request) override;
  std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
  std::optional<std::string> openFile(const ui::FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const ui::FileDialogRequest& request) override;
  void beep() override;
  // A switch, as the screen cursor of the Windows toolkit: true shows the
  // wait cursor over every window of the process, false the normal one,
  // however many true calls came before.
  void setWaitCursor(bool wait) override;
  // Handles every pending event, paint and input, as the system's Windows
  // toolkit does while long work reports progress.
  void processMessages() override;

 private:
  bool waiting_ = false;
  ui::NestedLoops ownLoops_;
  ui::NestedLoops* loops_;
};

// "Planilhas (*.xlsx;*.xls)|*.xlsx;*.xls|Todos (*.*)|*.*" in Qt's form
// "Planilhas (*.xlsx *.xls);;Todos (*)". Exposed for tests.
QString toQtFilter(const std::string& windowsFilter);

// The caption a box gets when the request has none, as the Windows toolkit
// titles its message dialogs ("Informação", "Erro", "Aviso", "Confirmação").
const char* defaultCaption(ui::MsgIcon icon);

}  // namespace qtview
