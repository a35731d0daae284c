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
enum class Secao { Normal, T50000, T60000, T70000, T80000, T90000 };
inline constexpr std::array<Secao, 6> kSecoes{Secao::Normal, Secao::T50000, Secao::T60000,
                                              Secao::T70000, Secao::T80000, Secao::T90000};
// The section name in the file: "NORMAL", "50000" ... "90000".
const char* nomeDaSecao(Secao s);
// The section of a product code by its family (stores/ProductFamily.h):
// ordinary Normal, 50 000 T50000 ... 90 000 T90000; a code of no family
// none (false).
bool secaoDoCodigo(long long codigo, Secao& secao);
// Whether the section has a quantity column (50000, 60000, 70000, 80000).
bool temQuantidade(Secao s);

struct MapaColunas {
  // A new list window starts with header row 0 and sheet 0, every letter
  // empty and every flag false.
  int LinhaCabecalho = 0;
  int NumeroAba = 0;
  std::string ColunaCodigo, ColunaEmpresa;
  std::array<std::string, 5> ColunaFlag;
  std::string ColunaABC;
  std::array<TTabela, 6> tabelas;  // by Secao

  TTabela& tabela(Secao s) { return tabelas[static_cast<int>(s)]; }
  const TTabela& tabela(Secao s) const { return tabelas[static_cast<int>(s)]; }
  bool algumaTemPrecos() const;
};

// True when one of the six price letters is not blank after trimming.
bool TemColunaPreco(const TTabela& t);

// True when the value is empty, a text equal to the empty text, or a number
// equal to 0. A text of blanks, an error value or a boolean is not empty.
bool CelulaVazia(const sheet::CellValue& v);

// "config_columns.ini" in the running executable's folder.
std::string arquivoColunas();

// Reads the file into the map; when the file does not exist the map keeps
// what it has. Missing keys give header row 1, sheet 1, empty letters and
// the rule "Cálculo". A number that does not read keeps the missing key's
// value. Never throws.
void LerColunas(MapaColunas& mapa, const std::string& arquivo);

}  // namespace batch
