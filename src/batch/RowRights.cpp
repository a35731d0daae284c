/*
 * Decides whether the user may price a product, returning a message to show or nothing. The cheap
 * tests on rights held in memory come first, and the database is read only when a protected
 * promotion could still block the row.
 */
#include "batch/RowRights.h"

#include <algorithm>

#include "db/Query.h"
#include "db/Restart.h"
#include "stores/ProductFamily.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace batch {

namespace {

// The promotion number the product load would show in ePromoNumerica.
std::string promotionNumberOf(workspace::TFormPrincipal& w, long long codigo) {
  db::restartForReading(w.qry_Geral2, w.tra_Geral2);
  auto& q = w.qry_Geral2;
  // The left join with COALESCE gives 0 for a product without a promotion row, and an unknown code
  // also ends as "0" below. The promotion is looked up by the reference code, so variants share
  // it.
  q.setSql(
      "SELECT COALESCE(N.FLAG2, 0) AS FLAG2 FROM PRODUTOS P "
      "LEFT JOIN N_PROMOCAO N ON N.PRODUTO = P.CODIGO_REFERENCIA WHERE P.CODIGO = :codigo");
  q.param("codigo").setInt(codigo);
  q.open();
  const std::string number = q.eof() ? "0" : std::to_string(q.field("FLAG2").asInt());
  q.close();
  w.tra_Geral2.commit();
  return number;
}

}  // namespace

std::optional<std::string> RefusalByRights(workspace::TFormPrincipal& w, long long codigo) {
  if (stores::inFamily(codigo, stores::Family::T50000) && !workspace::state().PermiteCalculo50000)
    return std::string("Usuário não tem permissão para calcular essa tabela");
  if (w.PermitePromocoes || w.PromocoesProtegidas.empty()) return std::nullopt;
  const std::string number = promotionNumberOf(w, codigo);
  const auto& protectedOnes = w.PromocoesProtegidas;
  // The numbers are compared as text, so an entry "07" in the protected list would not match
  // promotion 7.
  if (std::find(protectedOnes.begin(), protectedOnes.end(), number) == protectedOnes.end()) return std::nullopt;
  return "os preços estão travados pela promoção " + number +
         " (Prom. Numér.) e o usuário não tem permissão para calcular promoções";
}

}  // namespace batch
