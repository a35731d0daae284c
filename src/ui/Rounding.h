#pragma once
// The roundings of the calculation sheet, each with its own name. Nothing in
// the pricing code rounds implicitly: every rounding it relies on is one of
// these, called where the sheet rounds. They live here, below every folder
// that rounds a price (pricing/, persist/, batch/ and the product load of
// workspace/), so each has one home.
//
// 1. writeField: the value goes into a numeric edit and is shown with the
//    field's decimals (ui::NumericEdit::setValue). Half away from zero on
//    the number's shortest decimal form, so 2.675 written to a two-decimal
//    field shows "2,68" (the binary double is 2.67499999..., but its
//    shortest form "2.675" is what gets rounded). Every later step reads the
//    rounded text back: 101.5228 written to "30 60 dias" reads 101.52.
//
// 2. roundHalfEven2: divide by 0.01, round to the nearest whole number with
//    ties to even, multiply by 0.01 (the margin). The division is done on
//    the binary double, so the tie is the one the double lands on:
//    20.125 / 0.01 = 2012.5 exactly gives 20.12 (ties to even), and
//    0.285 / 0.01 = 28.499999999999996 gives 0.28, where writeField would
//    show "20,13" and "0,29".
//
// 3. roundHalfEvenWhole: the nearest whole number, ties to even (the
//    out-of-rule check of the 70 000 family): 94.5 gives 94, 95.5 gives 96,
//    93.49 gives 93.
//
// 4. truncateFourDecimals: x / 0.0001 + 0.5, truncated toward zero, times
//    0.0001 (a column of the calculation record). Halves go up for positive
//    amounts and toward zero for negative ones: 1.23455 gives 1.2346,
//    -1.23456 gives -1.2345 (-12345.6 + 0.5 = -12345.1, truncated -12345).
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "ui/Controls.h"

namespace ui {

// What a calculation step raises when the value it would write into a field
// is not a number the field can show: an infinity or NaN (an overflow, an
// operation without a result), or more whole digits than the field takes.
// field() is the control's name.
class NotCalculable : public std::domain_error {
 public:
  NotCalculable(std::string field, bool tooLarge)
      : std::domain_error("the value of " + field + (tooLarge ? " does not fit the field" : " is not a finite number")),
        field_(std::move(field)),
        tooLarge_(tooLarge) {}
  const std::string& field() const { return field_; }
  bool tooLarge() const { return tooLarge_; }

 private:
  std::string field_;
  bool tooLarge_;
};

// Throws NotCalculable instead of writing a value the field cannot show (it
// would show a NaN as 0, and its column could not hold a number too long).
inline void writeField(ui::NumericEdit& field, double value) {
  if (!std::isfinite(value)) throw NotCalculable(field.name(), false);
  if (!field.holds(value)) throw NotCalculable(field.name(), true);
  field.setValue(value);
}
inline void writeField(ui::NumericEdit* field, double value) { writeField(*field, value); }

// std::nearbyint rounds in the current rounding mode, which the program never
// changes from round-to-nearest-even.
inline double roundHalfEven2(double value) { return std::nearbyint(value / 0.01) * 0.01; }

inline double roundHalfEvenWhole(double value) { return std::nearbyint(value); }

inline double truncateFourDecimals(double value) { return std::trunc(value / 0.0001 + 0.5) * 0.0001; }

}  // namespace ui
