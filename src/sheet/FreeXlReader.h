#pragma once
// The reader of .xls files older than Excel 97 (BIFF2 to BIFF7), through
// FreeXL (internal to sheet/). FreeXL gives no formula results (such cells
// read empty) and reads boolean and error cells as the numbers 1 and 0.
#include <filesystem>
#include <string>
#include <vector>

#include "sheet/Workbook.h"
#include "sheet/WorkbookSource.h"

namespace sheet {

class FreeXlReader : public WorkbookSource {
 public:
  // Opens the workbook. The file is first read for its metadata only, and
  // refused when a worksheet's dimensions claim more than
  // options.maxCells cells (FreeXL allocates the whole area). Throws
  // SheetError.
  FreeXlReader(const std::filesystem::path& path, std::string displayName, const OpenOptions& options);
  ~FreeXlReader() override;
  FreeXlReader(const FreeXlReader&) = delete;
  FreeXlReader& operator=(const FreeXlReader&) = delete;

  const std::vector<std::string>& sheetNames() const override { return names_; }
  std::vector<Worksheet::Cell> readSheet(int index) override;

 private:
  [[noreturn]] void fail(int code) const;
  const void* handle_ = nullptr;
  std::string displayName_;
  std::vector<std::string> names_;
  bool date1904_ = false;
};

}  // namespace sheet
