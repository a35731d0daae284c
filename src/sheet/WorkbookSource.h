#pragma once
// What a workbook format reader gives the Workbook (internal to sheet/).
#include <string>
#include <vector>

#include "sheet/Worksheet.h"

namespace sheet {

class WorkbookSource {
 public:
  virtual ~WorkbookSource() = default;
  virtual const std::vector<std::string>& sheetNames() const = 0;
  // The cells of worksheet `index` (0-based, < sheetNames().size()).
  // Throws SheetError for a damaged sheet.
  virtual std::vector<Worksheet::Cell> readSheet(int index) = 0;
};

}  // namespace sheet
