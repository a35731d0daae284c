#pragma once
// The main window's own events: creation (which binds the window's keys,
// plugin/MainWindowKeys.h), activation, closing, and the footer check box.
#include "ui/Events.h"

namespace workspace {
class TFormPrincipal;
}

namespace plugin {

// Installs the error handler, binds the window's keys, empties the product
// captions, right-aligns eCodigo and starts with the promotion controls
// unchecked and disabled.
void FormCreate(workspace::TFormPrincipal& mainWindow);

// Each time the window becomes the active one: re-reads "dbconfig.ini" and
// the four rights (in the order 50000, CALCULO, PROMOCOES, NEGATIVO, each
// stored at once), shows the three save buttons exactly when PermiteCalculo
// holds, clears AtualizarTabela. A failing check stops it there: the flags
// read before keep their new values, the later ones their old, and the
// buttons are not updated. The error goes to the error handler
// (ui::handleException); the activation that the closing of its box brings
// is skipped, so a failure is reported once per activation, not again for
// each box of its own.
void FormActivate(workspace::TFormPrincipal& mainWindow);
// Forgets a pending skip of that return (a new window is opening).
void forgetReturnOfReport();

// Disconnects AIBVOQ (the window is hidden, not destroyed).
void FormClose(workspace::TFormPrincipal& mainWindow);

// The "Exibir rodapé" check box: focus to eCodigo.
void eRodapeClick(workspace::TFormPrincipal& mainWindow);

}  // namespace plugin
