/*
 * Holds the one list that ties each promotion code family to its controls and Produtos columns;
 * the lookup by code and the field listing both walk it, so a row changed there reaches both.
 */
#include "workspace/PromotionTables.h"

namespace workspace {

const std::vector<TablePromotion>& TablesPromotion() {
  // Built on the first call and kept until the process ends, so pointers from TableOfCode stay
  // valid.
  static const std::vector<TablePromotion> tables{
      {stores::Family::T50000, "50000", "cb50000", "Label84", " da tabela 50 000", {{"eVlr50", "Bravon2"}},
       {{"eQde501", "Quant1"}, {"eQde502", "Quant2"}, {"eQde503", "Quant3"}}},
      {stores::Family::T60000, "60000", "cb60000", "Label90", " da tabela 60 000",
       {{"eVlr60", "Bravon1"}, {"eVlr602", "Bravon2"}}, {{"eQde60", "Quant1"}}},
      {stores::Family::T70000, "70000", "cb70000", "Label106", " da tabela 70 000", {{"eVlr70", "Bravon2"}},
       {{"eQde701", "Quant1"}, {"eQde702", "Quant2"}, {"eQde703", "Quant3"}, {"eQde704", "Quant4"}}},
      {stores::Family::T80000, "80000", "cb80000", "Label118", " da tabela 80 000", {{"eVlr80", "Bravon1"}},
       {{"eQde80", "Quant1"}}},
      {stores::Family::T90000, "90000", "cb90000", "Label121", " da tabela 90 000", {{"eVlr90", "Bravon1"}}, {}},
  };
  return tables;
}

const TablePromotion* TableOfCode(long long codigo) {
  for (const TablePromotion& t : TablesPromotion())
    if (stores::inFamily(codigo, t.family)) return &t;
  return nullptr;
}

std::vector<std::string> FieldsOfLine() {
  std::vector<std::string> fieldList;
  // Prices come before quantities within a table: the first gives eVlr50, eQde501, eQde502,
  // eQde503, while 90000 gives just eVlr90.
  for (const TablePromotion& t : TablesPromotion()) {
    for (const FieldTable& c : t.prices) fieldList.push_back(c.fieldName);
    for (const FieldTable& c : t.quantities) fieldList.push_back(c.fieldName);
  }
  return fieldList;
}

}  // namespace workspace
