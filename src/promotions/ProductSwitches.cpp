// The e-commerce and promotions switches.
#include "promotions/ProductSwitches.h"

#include "db/Restart.h"
#include "promotions/PromotionPanel.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace promotions {

void GravarSite(workspace::TFormPrincipal& w) {
  db::restart(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql("update Produtos set site = :site where codigo_referencia = :codigo");
  w.Qry_Geral.param("site").setString(w.eECommerce->checked() ? "S" : "N");
  w.Qry_Geral.param("codigo").setString(w.lblCodigo->caption());
  w.Qry_Geral.execute();
  w.Tra_Geral.commit();
}

// The window sets the box itself without its click event (clearing the
// workspace, loading a product), so a click here is always a person's.
void eECommerceClick(workspace::TFormPrincipal& w) { GravarSite(w); }

void eAutomaticoClick(workspace::TFormPrincipal& w) {
  w.MostrarStatus("Gravando informação na loja " + w.eLojas->text());
  db::restart(w.qryGeral, w.traGeral);
  w.qryGeral.setSql("update Produtos set Calc_Auto = :calc_auto where Codigo_Referencia = :codigo");
  w.qryGeral.param("calc_auto").setString(w.eAutomatico->text());
  w.qryGeral.param("codigo").setString(w.lblCodigo->caption());
  w.qryGeral.execute();
  w.traGeral.commit();
  if (w.eAutomatico->text() != "SIM") {
    // With the flag set every box's handler acts: the product's table
    // products leave Tabela.
    workspace::state().ProdutoCarregado = true;
    DesativarPromocoes(w);
  } else {
    AtivarPromocoes(w);
  }
  w.eDataEntrada->setFocus();
  w.Panel1->setVisible(false);
}

}  // namespace promotions
