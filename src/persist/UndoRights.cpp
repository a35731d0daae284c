/*
 * Finds the first right a user lacks for an undo, going from the one every undo needs to those
 * that depend on what the record touches, and stops there, so later rights are not read.
 */
#include "persist/UndoRights.h"

#include <vector>

#include "persist/UndoChecks.h"
#include "stores/AccessRights.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

const char* rightName(UndoRight right) {
  switch (right) {
    case UndoRight::Calculation: return "PERMISSAO_CALCULO";
    case UndoRight::Table50000: return "PERMISSAO_CALCULO_50000";
    case UndoRight::Promotions: return "PERMISSAO_CALCULO_PROMOCOES";
  }
  return "";
}

std::optional<MissingUndoRight> missingUndoRight(const UndoRightsCheck& check, UndoSource& changes) {
  workspace::TFormPrincipal& w = check.window;
  const stores::RightsCheck rights{w.AIBVOQ, w.Tra_Geral, w.Qry_Geral, w.UsuarioAtual,
                                   workspace::state().supportPath, check.returned};
  if (!stores::CheckPermission(rights, rightName(UndoRight::Calculation)))
    return MissingUndoRight{UndoRight::Calculation};
  if (check.touches50000 && !stores::CheckPermission(rights, rightName(UndoRight::Table50000)))
    return MissingUndoRight{UndoRight::Table50000};
  // A copy, so that the window's own list stays as it is whatever the call does with this one.
  std::vector<std::string> protectedOnes = w.PromocoesProtegidas;
  if (stores::VerificarPermissaoPromocoes(rights, protectedOnes)) return std::nullopt;
  // Without that right the window does not let its user price a product of
  // a protected promotion.
  if (const int row = undoTouchesProtectedPromotion(check.rowsDatabase(), changes, protectedOnes))
    return MissingUndoRight{UndoRight::Promotions, row};
  return std::nullopt;
}

}  // namespace persist
