#pragma once
// One worksheet of a workbook: its cells by address, read-only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheet/CellAddress.h"
#include "sheet/CellValue.h"

namespace sheet {

class Worksheet {
 public:
  struct Cell {
    int row;     // 1-based
    int column;  // 1-based
    CellValue value;
  };

  // A sheet of the given cells. Cells outside the largest sheet are
  // dropped; empty cells are not kept; of two cells at one address the
  // later one counts.
  Worksheet(std::string name, std::vector<Cell> cells);

  const std::string& name() const { return name_; }

  // The value at `address` ("B3"); an empty value for a cell that holds
  // nothing (not an error). Throws SheetError when `address` is not an
  // address inside the largest sheet (A1..XFD1048576).
  const CellValue& cell(std::string_view address) const;
  // The value at column letters `column` ("B") and 1-based `row`, as the
  // import builds addresses. Throws SheetError like cell(address).
  const CellValue& cell(std::string_view column, int row) const;
  // 1-based row and column. Throws SheetError outside the largest sheet.
  const CellValue& cell(int row, int column) const;

  // The used range: the last row and the last column that hold a value;
  // 0 and 0 for a sheet without values.
  int lastRow() const { return lastRow_; }
  int lastColumn() const { return lastColumn_; }
  // Number of cells holding a value.
  std::size_t valueCount() const { return cells_.size(); }

 private:
  static std::uint64_t key(int row, int column) {
    return static_cast<std::uint64_t>(row) << 16 | static_cast<std::uint64_t>(column);
  }
  std::string name_;
  std::vector<std::pair<std::uint64_t, CellValue>> cells_;  // sorted by key
  int lastRow_ = 0, lastColumn_ = 0;
};

}  // namespace sheet
