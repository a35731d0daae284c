#pragma once
// The rights an undo needs: those a save of the same rows needs, in the
// order a save checks them, read afresh from the support database as every
// activation reads them. The window's undo (SaveUndo.h) and the command
// line's `batch --undo` both ask here; each tells the missing right in its
// own words.
#include <functional>
#include <optional>
#include <string>

namespace db {
class Database;
}

namespace workspace {
class TFormPrincipal;
}

namespace persist {

class UndoSource;

enum class UndoRight {
  Calculation,  // PERMISSAO_CALCULO: every undo
  Table50000,   // PERMISSAO_CALCULO_50000: a record that writes a 50 000 table product
  Promotions,   // PERMISSAO_CALCULO_PROMOCOES: a record that prices a product of a protected promotion
};

// The right's name in the support database's table Propriedade.
const char* rightName(UndoRight right);

struct MissingUndoRight {
  UndoRight right;
  // Promotions: the first list row of the record that prices a product of
  // a protected promotion (undoTouchesProtectedPromotion).
  int listRow = 0;
};

// What the check reads with.
struct UndoRightsCheck {
  // Its connection and Tra_Geral/Qry_Geral pair read the rights, for its
  // UsuarioAtual; its PromocoesProtegidas is the list a missing row of
  // PERMISSAO_CALCULO_PROMOCOES leaves in force. The window is not changed.
  workspace::TFormPrincipal& window;
  // The database the connection comes back to after each reading.
  std::string returned;
  // Whether the record needs the right of the 50 000 table.
  bool touches50000 = false;
  // The database the record's rows are read on for the promotion check,
  // asked for only when the user lacks PERMISSAO_CALCULO_PROMOCOES.
  std::function<db::Database&()> rowsDatabase;
};

// The first right the user lacks for an undo of `changes`; nullopt when
// they hold every right it needs. Throws db::DbError (the rights or the rows
// could not be read; the connection is back on `returned`).
std::optional<MissingUndoRight> missingUndoRight(const UndoRightsCheck& check, UndoSource& changes);

}  // namespace persist
