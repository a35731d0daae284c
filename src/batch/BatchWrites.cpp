/*
 * Works out the six price levels of a product from its level 2 price and writes a batch row's
 * changes to PRODUTOS and TABELA. Each write restarts its transaction, runs one statement and
 * commits, so a later failure does not take back earlier writes. PRODUTOS goes through Qry_Geral
 * with Tra_Geral, TABELA through qryGeral with traGeral.
 */
#include "batch/BatchWrites.h"

#include "db/Query.h"
#include "db/Restart.h"
#include "db/Transaction.h"
#include "pricing/CounterRule.h"
#include "pricing/PriceLevels.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"
#include "ui/Rounding.h"
#include "workspace/TFormPrincipal.h"

namespace batch {

std::array<double, 6> PricesOfRule(long long codigo, double x, const std::string& loja) {
  // A code that matches no branch below keeps zero here; the batch run refuses a set holding a
  // zero price before it writes.
  double n1 = 0, n3 = 0, n4 = 0;
  if (stores::isOrdinary(codigo)) {
    // With x = 100 this gives 95.50, 102.50 and 105.00.
    n1 = x - x * 0.045;
    n3 = x + x * 0.025;
    n4 = x + x * 0.05;
  } else if (stores::inFamily(codigo, stores::Family::T50000)) {
    n1 = x * 0.97;
    n3 = x / 0.985;
    // Level 4 builds on level 3, not on x: 100 gives 101.52, then 103.07.
    n4 = n3 / 0.985;
  } else if (stores::inFamily(codigo, stores::Family::T70000)) {
    n1 = x - x * 0.01;
    n3 = x * 1.01;
    n4 = n3 * 1.01;
  }
  // Level 5 equals level 4 unless the store's rule is ByFactor, which starts again from x and
  // replaces both counter prices.
  double n5 = n4;
  double n6 = n5 * pricing::kCounterMarkupOfLevel4;
  if (pricing::batchCounterRuleOf(loja) == pricing::CounterRule::ByFactor) {
    n5 = x * pricing::factorCounter(x);
    n6 = n5 * pricing::kCounterMarkupOfFactor;
  }
  // Rounding waits until here, so the chained levels are computed from unrounded values.
  return {ui::roundHalfEven2(n1), ui::roundHalfEven2(x),  ui::roundHalfEven2(n3),
          ui::roundHalfEven2(n4), ui::roundHalfEven2(n5), ui::roundHalfEven2(n6)};
}

void DefinirPrecos(workspace::TFormPrincipal& w, long long codigo, const std::array<double, 6>& prices) {
  db::restart(w.Qry_Geral, w.Tra_Geral);
  auto& q = w.Qry_Geral;
  q.setSql(
      "UPDATE PRODUTOS SET BRAVON1 = :p1, BRAVON2 = :p2, BRAVON3 = :p3, BRAVON4 = :p4, BRAVON5 = :p5, "
      "BRAVON6 = :p6 WHERE CODIGO = :codigo");
  // Rounded again because the batch run also passes prices taken straight from the list.
  for (int i = 0; i < 6; ++i) q.param("p" + std::to_string(i + 1)).setDouble(ui::roundHalfEven2(prices[i]));
  q.param("codigo").setInt(codigo);
  q.execute();
  w.Tra_Geral.commit();
}

void DefinirPrecosRegra(workspace::TFormPrincipal& w, long long codigo, double price2) {
  DefinirPrecos(w, codigo, PricesOfRule(codigo, price2, w.eLojas->text()));
}

void GravarQuantidade(workspace::TFormPrincipal& w, long long codigo, int quantidade) {
  db::restart(w.Qry_Geral, w.Tra_Geral);
  auto& q = w.Qry_Geral;
  q.setSql("UPDATE PRODUTOS SET QUANT1 = :q, QUANT2 = :q, QUANT3 = :q, QUANT4 = :q WHERE CODIGO = :codigo");
  q.param("q").setInt(quantidade);
  q.param("codigo").setInt(codigo);
  q.execute();
  w.Tra_Geral.commit();
}

void RetirarTabela(workspace::TFormPrincipal& w, long long codigo) {
  db::restart(w.qryGeral, w.traGeral);
  auto& q = w.qryGeral;
  q.setSql("DELETE FROM TABELA WHERE CODIGO = :codigo");
  q.param("codigo").setInt(codigo);
  q.execute();
  w.traGeral.commit();
}

// The table family decides first; only a code outside those families can give "INDICAR", and only
// when it is its own reference.
std::string PromotionOfBatch(long long codigo, long long codref) {
  if (const auto f = stores::tableFamilyOf(codigo)) return std::string(stores::rangeOf(*f).table);
  return codigo == codref ? "INDICAR" : "";
}

void GravarTabelaLote(workspace::TFormPrincipal& w, long long codigo, long long codref) {
  db::restart(w.qryGeral, w.traGeral);
  auto& q = w.qryGeral;
  // Matching on CODIGO alone overwrites the code's existing row, whatever its promotion or store,
  // so a repeated run adds no second one.
  q.setSql(
      "UPDATE OR INSERT INTO TABELA (PROMOCAO, LOJA, CODIGO, CODREF, TITULO) "
      "VALUES (:promocao, :loja, :codigo, :codref, :titulo) MATCHING (CODIGO)");
  q.param("promocao").setString(PromotionOfBatch(codigo, codref));
  q.param("loja").setString(std::string(stores::kStoreOfRecords));
  q.param("codigo").setInt(codigo);
  q.param("codref").setInt(codref);
  q.param("titulo").setString("CALCULO EM LOTE");
  q.execute();
  w.traGeral.commit();
}

}  // namespace batch
