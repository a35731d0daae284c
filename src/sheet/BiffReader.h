#pragma once
// The reader of .xls workbooks: BIFF8 (Excel 97 to 2003, the .xls of every
// Excel since 97) and BIFF5/BIFF7 (Excel 5 and 95, texts in the workbook's
// code page), from the workbook stream of the OLE2 file (internal to
// sheet/). Reads numbers (NUMBER, RK, MULRK), texts (shared strings with
// their CONTINUE records, LABEL, RSTRING), booleans and errors (BOOLERR)
// and formulas' cached results (FORMULA, STRING); every record length and
// offset is checked against the stream. Dates are numbers: BIFF stores
// their serial numbers; the cell formats (XF, FORMAT) say which numbers
// are shown as dates or percentages.
#include <string>
#include <string_view>
#include <vector>

#include "sheet/Workbook.h"
#include "sheet/WorkbookSource.h"

namespace sheet {

class BiffReader : public WorkbookSource {
 public:
  // The BIFF version the stream's first record says: 8 for Excel 97 and
  // later, 5 for Excel 5 and 95 (BIFF5 and BIFF7), 0 for anything else.
  static int version(const std::string& stream);

  // Reads the workbook globals: worksheet names and positions, shared
  // strings. Throws SheetError naming `displayName` for a damaged stream or
  // a workbook protected by a password.
  BiffReader(std::string stream, std::string displayName, const OpenOptions& options);
  const std::vector<std::string>& sheetNames() const override { return names_; }
  std::vector<Worksheet::Cell> readSheet(int index) override;

 private:
  [[noreturn]] void damaged(const std::string& why) const;
  // 8-bit text of BIFF5 in the workbook's code page, as UTF-8.
  std::string text8(std::string_view bytes) const;
  // A BIFF5 string at `at`: 16-bit byte count, then the bytes.
  bool string8(std::string_view data, std::size_t at, std::string& out) const;
  // How the cell format `xf` shows its numbers (its number format).
  CellValue::Shown shownByXf(std::uint32_t xf) const;

  std::string stream_;
  std::string displayName_;
  OpenOptions options_;
  int version_;
  unsigned codePage_ = 1252;
  std::vector<std::string> names_;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::string> sharedStrings_;
  std::vector<std::uint32_t> xfFormats_;                           // number format of each XF
  std::vector<std::pair<std::uint32_t, CellValue::Shown>> formats_;  // the workbook's own formats
};

}  // namespace sheet
