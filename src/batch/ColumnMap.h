#pragma once
// The column map of the spreadsheet import: which sheet column holds what.
// Held by the list window, kept in "config_columns.ini" in the running
// executable's folder, edited in the column-map dialog (TFormConfig).
#include <array>
#include <string>

namespace sheet {
class CellValue;
}

namespace batch {

// One price table's columns. Letters are column letters ("K", "AB"); an
// empty letter means the sheet has no such column.
struct TTabela {
  std::array<std::string, 6> Preco;  // new prices of levels 1 to 6
  std::string EntraSaiTabela;        // the S/N mark
  // Every imported product of the family is marked "S": equals TemPrecos for
  // the five families, always false for the normal section.
  bool EntraTabela = false;
  bool TemPrecos = false;           // one of the six letters is not blank
  bool RegraPrecoCalculo = false;   // true "Cálculo", false "Individual"
  std::string Quantidade;           // not used by the normal and 90 000 sections
};

// The six sections, in the order of the file and of the code families
// (stores/ProductFamily.h).
enum class PriceSection { Normal, T50000, T60000, T70000, T80000, T90000 };
inline constexpr std::array<PriceSection, 6> kSections{PriceSection::Normal, PriceSection::T50000, PriceSection::T60000,
                                              PriceSection::T70000, PriceSection::T80000, PriceSection::T90000};
// The section name in the file: "NORMAL", "50000" ... "90000".
const char* nameOfSection(PriceSection s);
// The section of a product code by its family (stores/ProductFamily.h):
// ordinary Normal, 50 000 T50000 ... 90 000 T90000; a code of no family
// none (false).
bool sectionOfCode(long long codigo, PriceSection& section);
// Whether the section has a quantity column (50000, 60000, 70000, 80000).
bool hasQuantity(PriceSection s);

struct MapColumns {
  // A new list window starts with header row 0 and sheet 0, every letter
  // empty and every flag false.
  int LinhaCabecalho = 0;
  int NumeroAba = 0;
  std::string ColunaCodigo, ColunaEmpresa;
  std::array<std::string, 5> ColumnFlag;
  std::string ColunaABC;
  std::array<TTabela, 6> tables;  // by Secao

  TTabela& tabela(PriceSection s) { return tables[static_cast<int>(s)]; }
  const TTabela& tabela(PriceSection s) const { return tables[static_cast<int>(s)]; }
  bool someHasPrices() const;
};

// True when one of the six price letters is not blank after trimming.
bool TemColunaPreco(const TTabela& t);

// True when the value is empty, a text equal to the empty text, or a number
// equal to 0. A text of blanks, an error value or a boolean is not empty.
bool CelulaVazia(const sheet::CellValue& v);

// "config_columns.ini" in the running executable's folder.
std::string fileColumns();

// Reads the file into the map; when the file does not exist the map keeps
// what it has. Missing keys give header row 1, sheet 1, empty letters and
// the rule "Cálculo". A number that does not read keeps the missing key's
// value. Never throws.
void LerColunas(MapColumns& map, const std::string& filePath);

}  // namespace batch
