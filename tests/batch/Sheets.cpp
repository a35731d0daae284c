#include "Sheets.h"

#include "sheet/CellAddress.h"
#include "support/XlsWriter.h"
#include "support/XlsxWriter.h"

namespace batchtest {

namespace {

std::string numero(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

}  // namespace

void gravarXlsx(const std::filesystem::path& arquivo, const std::vector<Linha>& linhas, int primeira, int abas) {
  std::string dados = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c></row>";
  int r = primeira;
  for (const Linha& linha : linhas) {
    dados += "<row r=\"" + std::to_string(r) + "\">";
    for (const auto& [letra, c] : linha) {
      const std::string ref = letra + std::to_string(r);
      switch (c.kind) {
        case Cel::Kind::Number: dados += "<c r=\"" + ref + "\"><v>" + numero(c.number) + "</v></c>"; break;
        case Cel::Kind::Date: dados += "<c r=\"" + ref + "\" s=\"1\"><v>" + numero(c.number) + "</v></c>"; break;
        case Cel::Kind::Percent: dados += "<c r=\"" + ref + "\" s=\"2\"><v>" + numero(c.number) + "</v></c>"; break;
        case Cel::Kind::Text:
          dados += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + sheettest::xmlEscape(c.text) + "</t></is></c>";
          break;
        case Cel::Kind::Error: dados += "<c r=\"" + ref + "\" t=\"e\"><v>" + c.text + "</v></c>"; break;
      }
    }
    dados += "</row>";
    ++r;
  }
  sheettest::XlsxBook livro;
  livro.sheets.push_back({"Lista", dados});
  livro.cellFormats = {{0, ""}, {0, "dd/mm/yyyy"}, {10, ""}};
  for (int i = 1; i < abas; ++i) livro.sheets.push_back({"Outra" + std::to_string(i), ""});
  sheettest::writeXlsx(arquivo, livro);
}

void gravarXls(const std::filesystem::path& arquivo, const std::vector<Linha>& linhas, int primeira) {
  sheettest::XlsSheet aba{"Lista", {}};
  aba.cells.push_back(sheettest::xlsCell(1, 1, sheettest::XlsCell::Kind::Label, 0, "Codigo"));
  int r = primeira;
  for (const Linha& linha : linhas) {
    for (const auto& [letra, c] : linha) {
      const int coluna = sheet::columnNumber(letra);
      switch (c.kind) {
        case Cel::Kind::Number:
          aba.cells.push_back(sheettest::xlsCell(r, coluna, sheettest::XlsCell::Kind::Number, c.number));
          break;
        case Cel::Kind::Date:
          aba.cells.push_back(sheettest::xlsCell(r, coluna, sheettest::XlsCell::Kind::Date, c.number));
          break;
        case Cel::Kind::Percent:
          aba.cells.push_back(sheettest::xlsCell(r, coluna, sheettest::XlsCell::Kind::Percent, c.number));
          break;
        case Cel::Kind::Text:
          aba.cells.push_back(sheettest::xlsCell(r, coluna, sheettest::XlsCell::Kind::SharedText, 0, c.text));
          break;
        case Cel::Kind::Error: {
          auto x = sheettest::xlsCell(r, coluna, sheettest::XlsCell::Kind::Error);
          x.error = 0x2A;  // #N/A
          aba.cells.push_back(x);
          break;
        }
      }
    }
    ++r;
  }
  sheettest::writeXls(arquivo, {aba});
}

}  // namespace batchtest
