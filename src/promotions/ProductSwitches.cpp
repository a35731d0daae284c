// The e-commerce and promotions switches.
#include "promotions/ProductSwitches.h"

#include "db/Restart.h"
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

}  // namespace promotions

namespace workspace {

// The window sets the box itself without its click event (clearing the
// workspace, loading a product), so a click here is always a person's.
void TFormPrincipal::eECommerceClick(ui::Control&) { promotions::GravarSite(*this); }

void TFormPrincipal::eAutomaticoClick(ui::Control&) {
  MostrarStatus("Gravando informação na loja " + eLojas->text());
  db::restart(qryGeral, traGeral);
  qryGeral.setSql("update Produtos set Calc_Auto = :calc_auto where Codigo_Referencia = :codigo");
  qryGeral.param("calc_auto").setString(eAutomatico->text());
  qryGeral.param("codigo").setString(lblCodigo->caption());
  qryGeral.execute();
  traGeral.commit();
  if (eAutomatico->text() != "SIM") {
    // With the flag set every box's handler acts: the product's table
    // products leave Tabela.
    workspace::state().ProdutoCarregado = true;
    DesativarPromocoes();
  } else {
    AtivarPromocoes();
  }
  eDataEntrada->setFocus();
  Panel1->setVisible(false);
}

}  // namespace workspace
