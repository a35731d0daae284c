/*
 * Holds one fixed list of the five promotion tables and answers two questions over it: which table
 * a product code falls in, and which edit fields the tables use. Each entry ties a range of a
 * million codes to its control names and to pairs of edit field and product column.
 */
#include "promotions/PromotionTables.h"

namespace promotions {

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid.
const std::vector<TabelaPromocao>& TabelasPromocao() {
  static const std::vector<TabelaPromocao> tabelas{
      {"50000", 5000000, 5999999, "cb50000", "Label84", " da tabela 50 000", {{"eVlr50", "Bravon2"}},
       {{"eQde501", "Quant1"}, {"eQde502", "Quant2"}, {"eQde503", "Quant3"}}},
      {"60000", 6000000, 6999999, "cb60000", "Label90", " da tabela 60 000",
       {{"eVlr60", "Bravon1"}, {"eVlr602", "Bravon2"}}, {{"eQde60", "Quant1"}}},
      {"70000", 7000000, 7999999, "cb70000", "Label106", " da tabela 70 000", {{"eVlr70", "Bravon2"}},
       {{"eQde701", "Quant1"}, {"eQde702", "Quant2"}, {"eQde703", "Quant3"}, {"eQde704", "Quant4"}}},
      {"80000", 8000000, 8999999, "cb80000", "Label118", " da tabela 80 000", {{"eVlr80", "Bravon1"}},
       {{"eQde80", "Quant1"}}},
      {"90000", 9000000, 9999999, "cb90000", "Label121", " da tabela 90 000", {{"eVlr90", "Bravon1"}}, {}},
  };
  return tabelas;
}

// Both bounds are inclusive: 5999999 gives the 50000 entry, 6000000 the 60000 one. Codes outside
// 5000000 to 9999999 give nullptr, so callers must test the result.
const TabelaPromocao* TabelaDoCodigo(long long codigo) {
  for (const TabelaPromocao& t : TabelasPromocao())
    if (codigo >= t.primeiro && codigo <= t.ultimo) return &t;
  return nullptr;
}

// Goes table by table, prices before quantities: eVlr50, eQde501, eQde502, eQde503, eVlr60 and so
// on.
std::vector<std::string> CamposDaLinha() {
  std::vector<std::string> campos;
  for (const TabelaPromocao& t : TabelasPromocao()) {
    for (const CampoTabela& c : t.precos) campos.push_back(c.campo);
    for (const CampoTabela& c : t.quantidades) campos.push_back(c.campo);
  }
  return campos;
}

}  // namespace promotions
