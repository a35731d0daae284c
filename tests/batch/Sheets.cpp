/*
 * Turns rows of typed cells into either workbook format, so a test can describe its sheet once and
 * save it either way. Each cell kind maps to the format's own encoding, and a row counter starting
 * at `first` moves on for every line, so an empty line still takes up a sheet row. Both functions
 * put a "Codigo" heading in A1 and leave the file itself to the sheettest writers.
 */
#include "Sheets.h"

#include "sheet/CellAddress.h"
#include "support/XlsWriter.h"
#include "support/XlsxWriter.h"

namespace batchtest {

namespace {

// 17 significant digits let any finite double be read back unchanged, so rounding seen in a test
// does not come from the sheet's text.
std::string numberText(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

}  // namespace

void saveXlsx(const std::filesystem::path& filePath, const std::vector<Linha>& lines, int first, int tabs) {
  std::string dados = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c></row>";
  int r = first;
  for (const Linha& line : lines) {
    dados += "<row r=\"" + std::to_string(r) + "\">";
    for (const auto& [letter, c] : line) {
      const std::string ref = letter + std::to_string(r);
      switch (c.kind) {
        case Cel::Kind::Number: dados += "<c r=\"" + ref + "\"><v>" + numberText(c.number) + "</v></c>"; break;
        // The style numbers, 1 here and 2 for Percent, are positions in the cellFormats list
        // below; reordering that list would change how these cells read.
        case Cel::Kind::Date: dados += "<c r=\"" + ref + "\" s=\"1\"><v>" + numberText(c.number) + "</v></c>"; break;
        case Cel::Kind::Percent: dados += "<c r=\"" + ref + "\" s=\"2\"><v>" + numberText(c.number) + "</v></c>"; break;
        case Cel::Kind::Text:
          dados += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + sheettest::xmlEscape(c.text) + "</t></is></c>";
          break;
        // Only text goes through xmlEscape; an error code is written as given.
        case Cel::Kind::Error: dados += "<c r=\"" + ref + "\" t=\"e\"><v>" + c.text + "</v></c>"; break;
      }
    }
    dados += "</row>";
    ++r;
  }
  sheettest::XlsxBook book;
  book.sheets.push_back({"Lista", dados});
  book.cellFormats = {{0, ""}, {0, "dd/mm/yyyy"}, {10, ""}};
  for (int i = 1; i < tabs; ++i) book.sheets.push_back({"Outra" + std::to_string(i), ""});
  sheettest::writeXlsx(filePath, book);
}

void saveXls(const std::filesystem::path& filePath, const std::vector<Linha>& lines, int first) {
  sheettest::XlsSheet tab{"Lista", {}};
  tab.cells.push_back(sheettest::xlsCell(1, 1, sheettest::XlsCell::Kind::Label, 0, "Codigo"));
  int r = first;
  for (const Linha& line : lines) {
    for (const auto& [letter, c] : line) {
      const int columnName = sheet::columnNumber(letter);
      switch (c.kind) {
        case Cel::Kind::Number:
          tab.cells.push_back(sheettest::xlsCell(r, columnName, sheettest::XlsCell::Kind::Number, c.number));
          break;
        case Cel::Kind::Date:
          tab.cells.push_back(sheettest::xlsCell(r, columnName, sheettest::XlsCell::Kind::Date, c.number));
          break;
        case Cel::Kind::Percent:
          tab.cells.push_back(sheettest::xlsCell(r, columnName, sheettest::XlsCell::Kind::Percent, c.number));
          break;
        case Cel::Kind::Text:
          tab.cells.push_back(sheettest::xlsCell(r, columnName, sheettest::XlsCell::Kind::SharedText, 0, c.text));
          break;
        case Cel::Kind::Error: {
          // The cell's own text is not used here: whatever code the caller gave, the file holds
          // the one set below.
          auto x = sheettest::xlsCell(r, columnName, sheettest::XlsCell::Kind::Error);
          x.error = 0x2A;  // #N/A
          tab.cells.push_back(x);
          break;
        }
      }
    }
    ++r;
  }
  sheettest::writeXls(filePath, {tab});
}

}  // namespace batchtest
