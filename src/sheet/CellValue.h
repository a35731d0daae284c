#pragma once
// The value of one worksheet cell.
#include <string>

namespace sheet {

// A cell holds a number, a text, a boolean, an error value ("#N/A") or
// nothing. Dates and times are numbers: their serial numbers in the
// workbook's date system (1 January 1900 is 1; the fraction is the time of
// day). Formulas give their cached result. Cheap to copy.
//
// A number also says how the workbook shows it, from its number format:
// as a date or time, as a percentage (0.15 shown "15%"), or plainly (any
// other format: general, fixed decimals, currency).
class CellValue {
 public:
  enum class Kind { Empty, Number, Text, Boolean, Error };
  enum class Shown { Plain, Date, Percent };

  CellValue() = default;  // empty
  static CellValue fromNumber(double v, Shown shown = Shown::Plain);
  static CellValue fromText(std::string v);
  static CellValue fromBoolean(bool v);
  static CellValue fromError(std::string code);  // "#N/A", "#DIV/0!" ...

  Kind kind() const { return kind_; }
  bool isEmpty() const { return kind_ == Kind::Empty; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isText() const { return kind_ == Kind::Text; }
  bool isBoolean() const { return kind_ == Kind::Boolean; }
  bool isError() const { return kind_ == Kind::Error; }

  // The number of a number cell; 0 for the other kinds.
  double number() const { return kind_ == Kind::Number ? number_ : 0.0; }
  // How a number cell is shown; Plain for the other kinds.
  Shown shown() const { return shown_; }
  // The text of a text cell, the code of an error cell; "" otherwise.
  const std::string& text() const { return text_; }
  // The value of a boolean cell; false otherwise.
  bool boolean() const { return kind_ == Kind::Boolean && number_ != 0.0; }

  // The cell as text, the way the import reads "the text of a cell": a text
  // unchanged; a number in the system's form, up to 15 significant digits
  // with a decimal comma (12.5 -> "12,5", 1234567 -> "1234567",
  // 1e20 -> "1E20"); a boolean "True" or "False"; an error its code; an
  // empty cell "".
  std::string asText() const;

  friend bool operator==(const CellValue&, const CellValue&) = default;

 private:
  Kind kind_ = Kind::Empty;
  double number_ = 0.0;
  Shown shown_ = Shown::Plain;
  std::string text_;
};

}  // namespace sheet
