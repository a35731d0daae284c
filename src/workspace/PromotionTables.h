#pragma once
// The five promotion tables as the main window shows them: each table's
// code range, check box, code label, status caption, and its price and
// quantity fields with the Produtos columns they show.
#include <string>
#include <vector>

#include "stores/ProductFamily.h"

namespace workspace {

// A field of the promotion row and the Produtos column it shows.
struct CampoTabela {
  std::string campo;   // "eVlr50"
  std::string coluna;  // "Bravon2"
};

struct TabelaPromocao {
  stores::Family familia;  // its code range (stores/ProductFamily.h)
  std::string nome;     // "50000": the table's name in Tabela.Promocao
  std::string caixa;    // check box: "cb50000"
  std::string rotulo;   // code label: "Label84"
  std::string legenda;  // end of the status line: " da tabela 50 000"
  std::vector<CampoTabela> precos;
  std::vector<CampoTabela> quantidades;
};

// The tables 50000, 60000, 70000, 80000 and 90000, in this order.
const std::vector<TabelaPromocao>& TabelasPromocao();

// The table whose family holds the code, nullptr for an ordinary code or
// one of no family.
const TabelaPromocao* TabelaDoCodigo(long long codigo);

// Every price and quantity field of the row, table by table.
std::vector<std::string> CamposDaLinha();

}  // namespace workspace
