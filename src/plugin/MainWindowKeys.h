#pragma once
// The main window's keys: the table they are bound from and "Ajuda" lists
// (ui/Shortcuts.h). Alt letters come from the captions, the walk from field
// to field with Enter from the fields' shared key handler.
#include <vector>

#include "ui/Shortcuts.h"

namespace workspace {
class TFormPrincipal;
}

namespace plugin {

// The rows, in the order "Ajuda" lists them:
//   Esc: focus to eCodigo (the key goes on: in eCodigo it selects the code).
//   Enter: listed; each field's own key handler walks on with it, and
//       eCodigo's loads the product.
//   F2 (in eCodigo): the product search.
//   F5: clears SemConfirmacao; saves when PermiteCalculo holds, DadosAlterados
//       is set and btGravar is visible, the edit in progress finished first.
//   F6: with PermiteCalculo, the click action of btRepetir, if it has one.
//   F7: every store side by side. F8: the target margin field.
//   F9: the history. F11: undoes the window's last save.
std::vector<ui::Shortcut> mainWindowShortcuts(workspace::TFormPrincipal& mainWindow);

}  // namespace plugin
