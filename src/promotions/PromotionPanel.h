#pragma once
// The promotion panel of the main window: a check box per promotion table
// that puts the loaded product's table product into the store's Tabela
// (ticked) or takes it out (cleared), at once, each in its own statement.
//
// The boxes act only while ProdutoCarregado is set: the product load fills
// them with the flag clear, so that filling writes nothing; a mouse press on
// a box sets it, so a person's click always acts.
namespace workspace {
class TFormPrincipal;
struct TabelaPromocao;
}

namespace promotions {

// Whether the code has a Tabela row of one of the five tables (a row of
// "INDICAR" or "NULO" does not count). Reads on tra_Geral2 / qry_Geral2.
bool ProdutoEmPromocao(workspace::TFormPrincipal& janela, long long codigo);

// The click handler of a table's box: insert path when the box is checked
// and its code label holds seven characters, delete path otherwise (its
// errors swallowed). Nothing while ProdutoCarregado is clear.
void CliqueTabela(workspace::TFormPrincipal& janela, const workspace::TabelaPromocao& tabela);

}  // namespace promotions
