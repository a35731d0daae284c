#pragma once
// The reader of Excel 97-2003 workbooks (BIFF8, the .xls of every Excel
// since 97), from the "Workbook" stream of the OLE2 file (internal to
// sheet/). Reads numbers (NUMBER, RK, MULRK), texts (shared strings with
// their CONTINUE records, LABEL, RSTRING), booleans and errors (BOOLERR)
// and formulas' cached results (FORMULA, STRING); every record length and
// offset is checked against the stream.
#include <string>
#include <vector>

#include "sheet/Workbook.h"
#include "sheet/WorkbookSource.h"

namespace sheet {

class BiffReader : public WorkbookSource {
 public:
  // The BIFF version the stream's first record says: 8 for Excel 97 and
  // later, 5 for the older versions FreeXL reads (BIFF2 to BIFF7), 0 when
  // it does not begin with a workbook BOF record.
  static int version(const std::string& stream);

  // Reads the workbook globals: worksheet names and positions, shared
  // strings. Throws SheetError naming `displayName` for a damaged stream or
  // a workbook protected by a password.
  BiffReader(std::string stream, std::string displayName, const OpenOptions& options);
  const std::vector<std::string>& sheetNames() const override { return names_; }
  std::vector<Worksheet::Cell> readSheet(int index) override;

 private:
  [[noreturn]] void damaged(const std::string& why) const;

  std::string stream_;
  std::string displayName_;
  OpenOptions options_;
  std::vector<std::string> names_;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::string> sharedStrings_;
};

}  // namespace sheet
