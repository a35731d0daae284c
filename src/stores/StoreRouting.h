#pragma once
// The store routing of the main window: reading "dbconfig.ini" into the
// store database table, and pointing the connection at the store picked in
// the store combo.
#include <cstdint>

namespace workspace {
class TFormPrincipal;
}

namespace stores {

// Fills the process's store database table (ProcessState::storePaths and
// supportPath) from section DB of "dbconfig.ini" in the running
// executable's folder; a missing key gives its built-in path on
// defaultServer(), a key present with an empty value an empty path. Without
// the file nothing is read and the table keeps what it held (empty before
// the first successful read). Never writes the file. Throws nothing of its
// own: a malformed file is read as far as the INI reader goes.
void LerConfiguracao();

// Points AIBVOQ at the database of the store selected in eLojas (nothing
// when no item is selected): disconnect, name, connect. Throws db::DbError
// with the client's message, the connection then left disconnected.
void ConectarLoja(workspace::TFormPrincipal& janela);

// The store combo's selection: reconnects when the picked store differs from
// LojaAtual, then records it in LojaAtual (so a failed switch leaves
// LojaAtual on the previous store and picking again retries) and moves the
// focus to eCodigo.
void eLojasClick(workspace::TFormPrincipal& janela);

// How many times ConectarLoja has connected since the library was loaded
// (failed attempts included); for tests of when a store pick reconnects.
std::uint64_t storePickConnects();

}  // namespace stores
