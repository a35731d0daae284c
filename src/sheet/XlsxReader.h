#pragma once
// The .xlsx reader (internal to sheet/): Office Open XML parts in a zip.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/Workbook.h"
#include "sheet/WorkbookSource.h"
#include "sheet/ZipArchive.h"

namespace sheet {

class XlsxReader : public WorkbookSource {
 public:
  // Reads the package relationships and the workbook part (the list of
  // worksheets). Throws SheetError.
  XlsxReader(std::unique_ptr<ZipArchive> zip, std::string displayName, const OpenOptions& options);
  const std::vector<std::string>& sheetNames() const override { return names_; }
  std::vector<Worksheet::Cell> readSheet(int index) override;

 private:
  void loadSharedStrings();
  // How each cell format (the cells' s="n") shows its numbers, from the
  // styles part; a workbook without one shows every number plainly.
  void loadStyles();
  CellValue::Shown shownByStyle(std::string_view index);

  std::unique_ptr<ZipArchive> zip_;
  std::string displayName_;
  OpenOptions options_;
  std::vector<std::string> names_;
  std::vector<std::string> sheetParts_;
  std::string sharedStringsPart_;
  bool sharedStringsLoaded_ = false;
  std::vector<std::string> sharedStrings_;
  std::string stylesPart_;
  bool stylesLoaded_ = false;
  std::vector<CellValue::Shown> cellFormats_;
  bool date1904_ = false;
};

// Exposed for tests: "_x000D_" escapes of text decoded ("a_x000D_b" ->
// "a\rb"; "_x005F_x0041_" -> "_x0041_").
std::string decodeXmlEscapes(std::string text);
// An ISO 8601 date or date-time ("2024-01-15", "2024-01-15T12:00:00") as
// the serial number of the 1900 date system (or the 1904 one); false when
// the text is not such a date.
bool isoDateToSerial(const std::string& text, bool date1904, double& serial);

}  // namespace sheet
