/*
 * Turns a reader's cells, in whatever order they come, into one array sorted by a combined row and
 * column key, and answers lookups by binary search. The constructor does the filtering, sorting
 * and merging; afterwards the array does not change. The two text lookups turn their address into
 * numbers and end in cell(int, int), which returns the shared emptyValue for a cell not stored.
 */
#include "sheet/Worksheet.h"

#include <algorithm>

#include "sheet/SheetError.h"

namespace sheet {

namespace {
const CellValue emptyValue;
}

Worksheet::Worksheet(std::string name, std::vector<Cell> cells) : name_(std::move(name)) {
  cells_.reserve(cells.size());
  for (Cell& c : cells) {
    if (c.row < 1 || c.row > maxRows || c.column < 1 || c.column > maxColumns || c.value.isEmpty()) continue;
    cells_.emplace_back(key(c.row, c.column), std::move(c.value));
  }
  // Stability keeps equal keys in the order given, which the loop below needs to let the later
  // cell win.
  std::stable_sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Keep the last of equal keys.
  std::size_t out = 0;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (i + 1 < cells_.size() && cells_[i + 1].first == cells_[i].first) continue;
    if (out != i) cells_[out] = std::move(cells_[i]);
    ++out;
  }
  cells_.resize(out);
  cells_.shrink_to_fit();
  for (const auto& [k, v] : cells_) {
    // B3 has the key 3 << 16 | 2 = 196610; shifting gives back row 3, and the mask column 2.
    lastRow_ = std::max(lastRow_, static_cast<int>(k >> 16));
    lastColumn_ = std::max(lastColumn_, static_cast<int>(k & 0xFFFF));
  }
}

const CellValue& Worksheet::cell(int row, int column) const {
  if (row < 1 || row > maxRows || column < 1 || column > maxColumns)
    throw SheetError("Endereço de célula inválido: linha " + std::to_string(row) + ", coluna " +
                     std::to_string(column) + ".");
  const std::uint64_t k = key(row, column);
  auto it = std::lower_bound(cells_.begin(), cells_.end(), k, [](const auto& e, std::uint64_t x) { return e.first < x; });
  return it != cells_.end() && it->first == k ? it->second : emptyValue;
}

const CellValue& Worksheet::cell(std::string_view address) const {
  auto ref = parseAddress(address);
  if (!ref) throw SheetError("Endereço de célula inválido: \"" + std::string(address) + "\".");
  return cell(ref->row, ref->column);
}

const CellValue& Worksheet::cell(std::string_view column, int row) const {
  int c = columnNumber(column);
  if (c == 0 || row < 1 || row > maxRows)
    throw SheetError("Endereço de célula inválido: \"" + std::string(column) + std::to_string(row) + "\".");
  return cell(row, c);
}

}  // namespace sheet
