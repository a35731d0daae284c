/*
 * Loads the column map of the spreadsheet import and answers the questions asked of it, such as a
 * code's section or whether a cell counts as empty. LerColunas fills the caller's map section by
 * section and derives EntraTabela and TemPrecos from the price letters, since the file holds no
 * key for them. The dialog writes the same sections and keys, so a renamed key must change on both
 * sides.
 */
#include "batch/ColumnMap.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sheet/CellValue.h"
#include "stores/ProductFamily.h"

namespace batch {

namespace {

// An empty string finds no other character either, so it counts as blank too.
bool inBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

const char* nameOfSection(PriceSection s) {
  switch (s) {
    case PriceSection::Normal: return "NORMAL";
    case PriceSection::T50000: return "50000";
    case PriceSection::T60000: return "60000";
    case PriceSection::T70000: return "70000";
    case PriceSection::T80000: return "80000";
    case PriceSection::T90000: return "90000";
  }
  return "";
}

bool sectionOfCode(long long codigo, PriceSection& section) {
  const std::optional<stores::Family> f = stores::familyOf(codigo);
  // `section` stays unassigned for a code of no family, so a caller must test the result before
  // using it.
  if (!f) return false;
  // The sections are in the families' order.
  section = kSections[static_cast<std::size_t>(*f)];
  return true;
}

bool hasQuantity(PriceSection s) { return s != PriceSection::Normal && s != PriceSection::T90000; }

bool MapColumns::someHasPrices() const {
  for (const TTabela& t : tables)
    if (t.TemPrecos) return true;
  return false;
}

bool TemColunaPreco(const TTabela& t) {
  for (const std::string& letter : t.Preco)
    if (!inBlank(letter)) return true;
  return false;
}

bool CelulaVazia(const sheet::CellValue& v) {
  if (v.isEmpty()) return true;
  if (v.isText()) return v.text().empty();
  if (v.isNumber()) return v.number() == 0;
  return false;
}

std::string fileColumns() { return platform::executableFolder() + "config_columns.ini"; }

void LerColunas(MapColumns& map, const std::string& filePath) {
  if (!platform::fileExists(filePath)) return;
  const platform::IniFile ini(filePath);
  map.LinhaCabecalho = ini.readInteger("LINHA", "Cabecalho", 1);
  map.NumeroAba = ini.readInteger("ABA", "Aba", 1);
  map.ColunaCodigo = ini.readString("COLUNA", "Codigo", "");
  map.ColunaEmpresa = ini.readString("COLUNA", "Empresa", "");
  for (int i = 0; i < 5; ++i) map.ColumnFlag[i] = ini.readString("COLUNA", "Flag" + std::to_string(i + 1), "");
  map.ColunaABC = ini.readString("COLUNA", "ABC", "");
  for (PriceSection s : kSections) {
    const std::string section = nameOfSection(s);
    TTabela& t = map.tabela(s);
    for (int i = 0; i < 6; ++i) t.Preco[i] = ini.readString(section, "Preco" + std::to_string(i + 1), "");
    // EntraTabela stays false even when there are price letters, because the import would turn it
    // into an "S" mark on ordinary products.
    if (s == PriceSection::Normal) {
      t.EntraTabela = false;
      t.TemPrecos = TemColunaPreco(t);
      t.RegraPrecoCalculo = ini.readBool(section, "RegraPrecoCalculo", true);
      continue;
    }
    t.EntraSaiTabela = ini.readString(section, "EntraSaiTabela", "");
    // One filled letter is enough: with only Preco2 = "K" both flags become true, and the import
    // then writes "S" whatever the S/N column holds.
    t.EntraTabela = TemColunaPreco(t);
    t.TemPrecos = t.EntraTabela;
    t.RegraPrecoCalculo = ini.readBool(section, "RegraPrecoCalculo", true);
    if (hasQuantity(s)) t.Quantidade = ini.readString(section, "Quantidade", "");
  }
}

}  // namespace batch
