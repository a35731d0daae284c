#pragma once
// The rounding of every number the window shows: a numeric edit's text, a
// label's picture format, a grid cell. The value is rounded half away from
// zero on its shortest decimal form, the text that reads back as the same
// double (as a person typed it), not on the binary value: 2.675 is stored
// as 2.67499999999999982236431605997495353221893310546875, yet rounds to
// "2.68" at two decimals, as typed; 0.125 rounds to "0.13", -0.125 to
// "-0.13".
#include <string>

namespace platform {

struct RoundedDecimal {
  bool negative = false;  // below zero and not rounded to zero
  std::string whole;      // the integer digits, no leading zeros ("0" for none)
  std::string fraction;   // exactly `decimals` digits
};

// `value` rounded to `decimals` places (0 or more); a value that is not
// finite counts as 0. roundShortestDecimal(2.675, 2) gives {false, "2", "68"},
// roundShortestDecimal(-0.004, 2) gives {false, "0", "00"}.
RoundedDecimal roundShortestDecimal(double value, int decimals);

// The same rounding as a number: the double nearest the rounded decimal, the
// value a field shows and reads back (2.675 at two decimals gives 2.68).
// Exactly the number of roundShortestDecimal's digits, but without writing
// them except near a tie: fit for sums rounded after every addition.
double roundedShortestDecimal(double value, int decimals);

}  // namespace platform
