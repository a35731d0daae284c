#pragma once
// Cell addresses: column letters followed by the row number ("B3", "AB12").
#include <optional>
#include <string>
#include <string_view>

namespace sheet {

// The largest sheet of the .xlsx format: rows 1..1048576, columns A..XFD.
inline constexpr int maxRows = 1048576;
inline constexpr int maxColumns = 16384;

struct CellRef {
  int row = 0;     // 1-based
  int column = 0;  // 1-based: A is 1
  friend bool operator==(const CellRef&, const CellRef&) = default;
};

// "A" -> 1, "Z" -> 26, "AA" -> 27, "XFD" -> 16384; letters of either case.
// 0 when `letters` is empty, holds anything but letters or names a column
// past XFD.
int columnNumber(std::string_view letters);
// 1 -> "A", 28 -> "AB"; "" for a column outside 1..maxColumns.
std::string columnLetters(int column);
// "B3" -> {3, 2}; letters of either case; no blanks, no "$". Empty when the
// text is not an address inside the largest sheet.
std::optional<CellRef> parseAddress(std::string_view address);
// {3, 2} -> "B3"; "" outside the largest sheet.
std::string formatAddress(CellRef ref);

}  // namespace sheet
