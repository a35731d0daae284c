// The window's store routing and rights checks: stores/ does the work over
// the window's connection, store combo and the process's store table.
#include "workspace/ProcessState.h"
#include "stores/AccessRights.h"
#include "stores/StoreRouting.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

// Dereferences the store list and code field, so both controls must exist before a call.
stores::StorePick choiceOfStore(TFormPrincipal& w) { return {w.AIBVOQ, *w.eLojas, *w.eCodigo}; }

// Built afresh for each check, so the user, support path and BancoRetorno are those in force at
// that moment.
stores::RightsCheck rightsCheck(TFormPrincipal& w) {
  const auto& st = workspace::state();
  return {w.AIBVOQ, w.Tra_Geral, w.Qry_Geral, w.UsuarioAtual, st.supportPath, st.BancoRetorno};
}

}  // namespace

// Passes the process's own store and support paths, the same ones the connecting and rights
// methods below use.
void TFormPrincipal::LerConfiguracao() {
  auto& st = workspace::state();
  stores::LerConfiguracao(st.storePaths, st.supportPath);
}

void TFormPrincipal::ConectarLoja() { stores::ConectarLoja(choiceOfStore(*this), workspace::state().storePaths); }

// Unlike ConectarLoja, also hands over LojaAtual, the process's current store.
void TFormPrincipal::eLojasClick() {
  auto& st = workspace::state();
  stores::eLojasClick(choiceOfStore(*this), st.storePaths, st.LojaAtual);
}

bool TFormPrincipal::VerificarPermissao50000() {
  return stores::CheckPermission(rightsCheck(*this), "PERMISSAO_CALCULO_50000");
}

bool TFormPrincipal::VerificarPermissaoCalculo() {
  return stores::CheckPermission(rightsCheck(*this), "PERMISSAO_CALCULO");
}

// Has its own stores function because PromocoesProtegidas counts here too; the other checks differ
// only in the right they name.
bool TFormPrincipal::VerificarPermissaoPromocoes() {
  return stores::VerificarPermissaoPromocoes(rightsCheck(*this), PromocoesProtegidas);
}

bool TFormPrincipal::VerificarPermissaoNegativo() {
  return stores::CheckPermission(rightsCheck(*this), "PERMISSAO_CALCULO_NEGATIVO");
}

}  // namespace workspace
