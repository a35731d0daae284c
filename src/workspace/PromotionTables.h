#pragma once
// The five promotion tables as the main window shows them: each table's
// code range, check box, code label, status caption, and its price and
// quantity fields with the Produtos columns they show.
#include <string>
#include <vector>

#include "stores/ProductFamily.h"

namespace workspace {

// A field of the promotion row and the Produtos column it shows.
struct FieldTable {
  std::string fieldName;   // "eVlr50"
  std::string columnName;  // "Bravon2"
};

struct TablePromotion {
  stores::Family family;  // its code range (stores/ProductFamily.h)
  std::string nome;     // "50000": the table's name in Tabela.Promocao
  std::string box;    // check box: "cb50000"
  std::string codeLabel;   // code label: "Label84"
  std::string legend;  // end of the status line: " da tabela 50 000"
  std::vector<FieldTable> prices;
  std::vector<FieldTable> quantities;
};

// The tables 50000, 60000, 70000, 80000 and 90000, in this order.
const std::vector<TablePromotion>& TablesPromotion();

// The table whose family holds the code, nullptr for an ordinary code or
// one of no family.
const TablePromotion* TableOfCode(long long codigo);

// Every price and quantity field of the row, table by table.
std::vector<std::string> FieldsOfLine();

}  // namespace workspace
