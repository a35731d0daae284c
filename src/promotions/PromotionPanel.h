#pragma once
// The promotion panel of the main window: a check box per promotion table
// that puts the loaded product's table product into the store's Tabela
// (ticked) or takes it out (cleared), at once, each in its own statement.
//
// The boxes act only while ProdutoCarregado is set: the product load fills
// them with the flag clear, so that filling writes nothing; a mouse press on
// a box sets it, so a person's click always acts.
#include <string>

namespace ui {
class Control;
}

namespace workspace {
class TFormPrincipal;
struct TablePromotion;
}

namespace promotions {

// Whether the code has a Tabela row of one of the five tables (a row of
// "INDICAR" or "NULO" does not count). Reads on tra_Geral2 / qry_Geral2.
bool ProdutoEmPromocao(workspace::TFormPrincipal& mainWindow, long long codigo);

// The click handler of a table's box: insert path when the box is checked
// and its code label holds seven characters, delete path otherwise (its
// errors swallowed). Nothing while ProdutoCarregado is clear.
void ClickTable(workspace::TFormPrincipal& mainWindow, const workspace::TablePromotion& tabela);
// The same for the table named ("50000" ... "90000").
void tableBoxClick(workspace::TFormPrincipal& mainWindow, const std::string& table);
// A mouse press on a table's box sets ProdutoCarregado.
void tableBoxMouseDown(workspace::TFormPrincipal& mainWindow);
// A code label's code into eCodigo, and the focus there.
void codeLabelClick(workspace::TFormPrincipal& mainWindow, const ui::Control& label);

// The promotion row at a product load: for every product of the loaded
// reference code, a table product's box, code label, prices and quantities
// (its fields enabled as its box), or an ordinary product's stock.
// ProdutoCarregado ends clear.
void CarregarPromocoes(workspace::TFormPrincipal& mainWindow);
// Clears every box (running its click path) and disables the boxes, the
// code labels and the row's fields.
void DesativarPromocoes(workspace::TFormPrincipal& mainWindow);
// Clears ProdutoCarregado and enables the boxes, code labels and fields.
void AtivarPromocoes(workspace::TFormPrincipal& mainWindow);

}  // namespace promotions
