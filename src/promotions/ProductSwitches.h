#pragma once
// The product switches of the main window, stored at once for every row
// that shares the loaded product's reference code, on the store database
// the connection is on: the e-commerce switch (Produtos.Site) and the
// promotions switch (Produtos.Calc_Auto).
namespace workspace {
class TFormPrincipal;
}

namespace promotions {

// Site := "S" when eECommerce is checked, "N" otherwise, for every product
// row whose Codigo_Referencia is the code shown in lblCodigo. Database
// errors go to the caller.
void GravarSite(workspace::TFormPrincipal& mainWindow);

// The e-commerce box's click: GravarSite.
void eECommerceClick(workspace::TFormPrincipal& mainWindow);
// Calc_Auto := eAutomatico's text for the reference code; "SIM" enables the
// promotion panel, anything else takes the table products out of Tabela and
// disables it. The focus goes to eDataEntrada.
void eAutomaticoClick(workspace::TFormPrincipal& mainWindow);

}  // namespace promotions
