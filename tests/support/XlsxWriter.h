#pragma once
// Writes .xlsx files for the tests: a zip archive of hand-written parts.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sheettest {

using Parts = std::vector<std::pair<std::string, std::string>>;  // name, content

// A zip archive of `parts` in order, deflated (or stored).
void writeZip(const std::filesystem::path& path, const Parts& parts, bool deflate = true);

std::string xmlEscape(const std::string& text);

struct XlsxSheet {
  std::string name;
  std::string sheetData;  // the XML inside <sheetData>
};

// A cell format (the cells' s="n" counts them from 0): a built-in number
// format by its number (0 General, 9 "0%", 14 a date), or a format code of
// the workbook's own.
struct XlsxCellFormat {
  int builtIn = 0;
  std::string code;  // when not empty, used instead of builtIn
};

struct XlsxBook {
  std::vector<XlsxSheet> sheets;
  std::vector<std::string> sharedStrings;  // the XML inside each <si>
  bool date1904 = false;
  // xl/styles.xml's cell formats; none: the workbook has no styles part.
  std::vector<XlsxCellFormat> cellFormats;
};

// The parts of a minimal workbook as Excel lays them out: content types,
// package and workbook relationships, xl/workbook.xml, one
// xl/worksheets/sheetN.xml per sheet, xl/sharedStrings.xml and, with cell
// formats, xl/styles.xml.
Parts xlsxParts(const XlsxBook& book);
void writeXlsx(const std::filesystem::path& path, const XlsxBook& book);

}  // namespace sheettest
