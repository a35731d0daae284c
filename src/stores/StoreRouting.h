#pragma once
// The store routing of the main window: reading "dbconfig.ini" into the
// store database table, and pointing the connection at the store picked in
// the store combo.
#include <array>
#include <cstdint>
#include <string>

#include "stores/StoreRegistry.h"

namespace db {
class Database;
}
namespace ui {
class ComboBox;
class Control;
}  // namespace ui

namespace stores {

// The database of each store registry row, in the registry's order.
using StorePaths = std::array<std::string, kStoreCount>;

// Fills the process's store database table (`lojas` and `suporte`, the
// support database) from section DB of "dbconfig.ini" in the running
// executable's folder; a missing key gives its built-in path on
// defaultServer(), a key present with an empty value an empty path. Without
// the file nothing is read and the table keeps what it held (empty before
// the first successful read). The waiting limits of the file's section
// Limits are put in force (db::setConfiguredLimits). Never writes the file. Throws nothing of its
// own: a malformed file is read as far as the INI reader goes.
void LerConfiguracao(StorePaths& lojas, std::string& suporte);

// What picking a store works on: the window's connection (AIBVOQ), its store
// combo (eLojas) and the control that gets the focus after a pick (eCodigo).
struct StorePick {
  db::Database& connection;
  ui::ComboBox& lojas;
  ui::Control& depois;
};

// Points the connection at the database of the store selected in the combo
// (nothing when no item is selected): disconnect, name, connect. Throws
// db::DbError with the client's message, the connection then left
// disconnected.
void ConectarLoja(const StorePick& choice, const StorePaths& lojas);

// The store combo's selection: reconnects when the picked store differs from
// `storeCurrent` (LojaAtual), then records it there (so a failed switch leaves
// it on the previous store, the combo back on it, and picking again retries)
// and moves the focus on.
void eLojasClick(const StorePick& choice, const StorePaths& lojas, std::string& storeCurrent);

// How many times ConectarLoja has connected since the library was loaded
// (failed attempts included); for tests of when a store pick reconnects.
std::uint64_t storePickConnects();

}  // namespace stores
