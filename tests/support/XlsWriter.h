#pragma once
// Writes .xls files for the tests: a BIFF8 workbook stream with the records
// a reader needs, inside a minimal OLE2 compound file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sheettest {

struct XlsCell {
  enum class Kind {
    Number,         // NUMBER record
    Rk,             // RK record (integers and 2-decimal numbers packed in 30 bits)
    SharedText,     // LABELSST: text in the shared string table
    Label,          // LABEL: text in the cell record
    Boolean,        // BOOLERR with a boolean
    Error,          // BOOLERR with an error code
    FormulaNumber,  // FORMULA with a cached number
    FormulaText,    // FORMULA with a cached text (STRING record)
    Blank,          // BLANK: formatting only
    Date,           // NUMBER with a date format (m/d/yy)
    DateTime,       // NUMBER with a date-time format
    Percent,        // NUMBER with a percent format (0.00%)
  };
  int row;     // 1-based
  int column;  // 1-based
  Kind kind;
  double number = 0;
  std::string text;  // UTF-8
  bool boolean = false;
  std::uint8_t error = 0x2A;  // #N/A
};

inline XlsCell xlsCell(int row, int column, XlsCell::Kind kind, double number = 0, std::string text = {}) {
  return XlsCell{row, column, kind, number, std::move(text), false, 0x2A};
}

struct XlsSheet {
  std::string name;
  std::vector<XlsCell> cells;
  // The DIMENSIONS record's area (rows, columns); -1: computed from cells.
  long dimensionRows = -1, dimensionColumns = -1;
};

// The BIFF8 "Workbook" stream. `paddingBytes` adds an ignored record to the
// workbook globals (to make the stream large enough for regular sectors).
std::string biffWorkbook(const std::vector<XlsSheet>& sheets, bool date1904 = false, std::size_t paddingBytes = 0);
// A BIFF5 (Excel 5/95) "Book" stream: numbers, RK numbers and labels in
// Windows-1252 only (the other kinds are not written); a label longer than
// one record goes on in CONTINUE records, as Excel 95 writes it.
std::string biff5Workbook(const std::vector<XlsSheet>& sheets);
// An OLE2 compound file (version 3, 512-byte sectors) holding one stream
// named `streamName`; streams under 4096 bytes go to the mini stream, as
// the format requires.
std::string compoundFile(const std::string& workbookStream, const std::u16string& streamName = u"Workbook");
void writeXls(const std::filesystem::path& path, const std::vector<XlsSheet>& sheets, bool date1904 = false);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace sheettest
