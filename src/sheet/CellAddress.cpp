/*
 * Converts cell addresses to row and column numbers and back within maxRows and maxColumns, the
 * address functions handling the row and leaving the letters to the column functions.
 */
#include "sheet/CellAddress.h"

namespace sheet {

int columnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return 0;
  int n = 0;
  for (char c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return 0;
    // Base 26 with digits 1 to 26 and no zero: "AB" gives 1, then 1 * 26 + 2 = 28.
    n = n * 26 + (c - 'A' + 1);
  }
  return n <= maxColumns ? n : 0;
}

std::string columnLetters(int column) {
  if (column < 1 || column > maxColumns) return {};
  std::string s;
  while (column > 0) {
    // Taking 1 off first makes Z digit 25 instead of a carry: 28 gives B and leaves 1, which gives
    // A.
    int d = (column - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + d));
    column = (column - 1) / 26;
  }
  return s;
}

std::optional<CellRef> parseAddress(std::string_view address) {
  std::size_t i = 0;
  while (i < address.size() && ((address[i] >= 'A' && address[i] <= 'Z') || (address[i] >= 'a' && address[i] <= 'z')))
    ++i;
  int column = columnNumber(address.substr(0, i));
  std::string_view digits = address.substr(i);
  // Seven digits at most keep the row within int; refusing a leading zero rules out row 0 and
  // "B03".
  if (column == 0 || digits.empty() || digits.size() > 7 || digits[0] == '0') return std::nullopt;
  int row = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    row = row * 10 + (c - '0');
  }
  if (row > maxRows) return std::nullopt;
  return CellRef{row, column};
}

std::string formatAddress(CellRef ref) {
  if (ref.row < 1 || ref.row > maxRows) return {};
  std::string letters = columnLetters(ref.column);
  return letters.empty() ? letters : letters + std::to_string(ref.row);
}

}  // namespace sheet
