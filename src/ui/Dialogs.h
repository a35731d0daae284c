#pragma once
// The dialogs service: every box, prompt and file dialog of the system goes
// through it, so windows run headless. The Qt front end shows real dialogs;
// tests use ScriptedDialogs (ui/ScriptedDialogs.h).
#include <optional>
#include <string>
#include <vector>

namespace ui {

enum class MsgIcon { None, Information, Warning, Error, Confirmation };
enum class MsgButton { Ok, Cancel, Yes, No, Abort, Retry, Ignore };
using MsgButtons = std::vector<MsgButton>;

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MsgIcon icon = MsgIcon::Information;
  MsgButtons buttons{MsgButton::Ok};
  std::optional<MsgButton> defaultButton;  // first button when absent
};

struct FileDialogRequest {
  std::string title;
  std::string filter;       // "Planilhas (*.xlsx;*.xls)|*.xlsx;*.xls"
  std::string initialDir;
  std::string defaultExt;
  std::string fileName;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Returns the button the user chose (Cancel or No when the box is closed).
  virtual MsgButton messageBox(const MessageBoxRequest& request) = 0;
  // A text prompt; nullopt when cancelled.
  virtual std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                                const std::string& initial) = 0;
  virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
  virtual void beep() = 0;
  virtual void setWaitCursor(bool wait) = 0;
  // Lets the display repaint (status text during long work).
  virtual void processMessages() = 0;

  // Shorthands for the boxes the system shows.
  void information(const std::string& text, const std::string& caption = "");
  void error(const std::string& text, const std::string& caption = "");
  void warning(const std::string& text, const std::string& caption = "");
  // Yes/No with the caption "Confirmação"; true on Yes.
  bool confirm(const std::string& text, MsgButton defaultButton = MsgButton::Yes);
};

const char* iconName(MsgIcon icon);
const char* buttonName(MsgButton button);

}  // namespace ui
