#pragma once
// What the spreadsheet import refuses, cell by cell, instead of cutting or
// misreading it: each check throws ImportCellError whose text names the
// sheet, the column letter and the row, and says what is wrong.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "sheet/CellValue.h"

namespace batch {

class ImportCellError : public std::runtime_error {
 public:
  explicit ImportCellError(const std::string& message) : std::runtime_error(message) {}
};

// The bound of a price, its derived prices included (10 000 000 000 000,
// not reached): beyond it a two-decimal amount has more digits than the
// window's fields and the number texts carry exactly (15 significant
// digits).
inline constexpr double kLargestValue = 1e13;

// Where a cell is: "planilha \"Lista\", coluna C, linha 5".
struct PlaceOfCell {
  std::string tab;
  std::string columnName;
  int line = 0;
  std::string texto() const;
};

// A text for a list field of `largura` characters.
void CheckWidth(const PlaceOfCell& place, const std::string& texto, const std::string& fieldName, int fieldWidth);
// A flag: empty, or a whole number that the flag column (INTEGER) holds.
void CheckFlag(const PlaceOfCell& place, const std::string& texto, const std::string& fieldName);
// A price cell: not shown as a date or a percentage.
void CheckCellOfPrice(const PlaceOfCell& place, const sheet::CellValue& v);
// A reference code cell: empty (0), or a whole number of the code column
// (INTEGER) as a plain number or a text of digits; a fraction, a date, a
// percentage or any other text is refused.
std::int32_t CheckCode(const PlaceOfCell& place, const sheet::CellValue& v);
// A quantity cell: empty (no quantity, ""), or a whole number from 0 to
// kLargestQuantity as a plain number or a text of digits, given back as
// its digits; a fraction, a date, a percentage or any other text is
// refused.
inline constexpr int kLargestQuantity = 999999;
std::string CheckQuantity(const PlaceOfCell& place, const sheet::CellValue& v);
// A blank code cell at `place` with `linesAfter` sheet lines after it that
// hold something: the import cannot tell where the list ends.
[[noreturn]] void RefuseBlankCode(const PlaceOfCell& place, int linesAfter);
// A price and the prices the run derives from it (price 2 by rule for
// `codigo` at `loja`), each finite and below kLargestValue.
void CheckPrice(const PlaceOfCell& place, double preco, bool rule, long long codigo, const std::string& loja);

}  // namespace batch
