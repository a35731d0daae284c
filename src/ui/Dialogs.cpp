/*
 * Builds the common message boxes on top of the one virtual messageBox, so an implementation
 * supplies only that call and the shorthands follow it. Also turns icons and buttons into fixed
 * lower-case names.
 */
#include "ui/Dialogs.h"

namespace ui {

void Dialogs::information(const std::string& text, const std::string& caption) {
  messageBox({text, caption, MsgIcon::Information, {MsgButton::Ok}, std::nullopt});
}

void Dialogs::error(const std::string& text, const std::string& caption) {
  messageBox({text, caption, MsgIcon::Error, {MsgButton::Ok}, std::nullopt});
}

void Dialogs::warning(const std::string& text, const std::string& caption) {
  messageBox({text, caption, MsgIcon::Warning, {MsgButton::Ok}, std::nullopt});
}

bool Dialogs::confirm(const std::string& text, MsgButton defaultButton) {
  // Any answer other than Yes counts as a refusal, including what a closed box returns.
  return messageBox({text, "Confirmação", MsgIcon::Confirmation, {MsgButton::Yes, MsgButton::No}, defaultButton}) ==
         MsgButton::Yes;
}

const char* iconName(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return "none";
    case MsgIcon::Information: return "information";
    case MsgIcon::Warning: return "warning";
    case MsgIcon::Error: return "error";
    case MsgIcon::Confirmation: return "confirmation";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; the switch has no
  // default.
  return "?";
}

const char* buttonName(MsgButton button) {
  switch (button) {
    case MsgButton::Ok: return "ok";
    case MsgButton::Cancel: return "cancel";
    case MsgButton::Yes: return "yes";
    case MsgButton::No: return "no";
    case MsgButton::Abort: return "abort";
    case MsgButton::Retry: return "retry";
    case MsgButton::Ignore: return "ignore";
  }
  return "?";
}

}  // namespace ui
