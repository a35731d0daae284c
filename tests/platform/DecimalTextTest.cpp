// The rounding of shown numbers: half away from zero on the shortest decimal
// form, worked out by hand for each case.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/DecimalText.h"

namespace {

struct RoundCase {
  double value;
  int decimals;
  bool negative;
  const char* whole;
  const char* fraction;
};

const RoundCase kRoundCases[] = {
    {2.675, 2, false, "2", "68"},    // the double is 2.67499999...; its shortest form 2.675 rounds up
    {1.005, 2, false, "1", "01"},    // likewise
    {0.125, 2, false, "0", "13"},    // a tie goes away from zero
    {-0.125, 2, true, "0", "13"},
    {-0.004, 2, false, "0", "00"},   // rounds to zero: no sign
    {9.995, 2, false, "10", "00"},   // the carry runs into the whole part
    {999.5, 0, false, "1000", ""},
    {0, 3, false, "0", "000"},
    {1234.5, 2, false, "1234", "50"},
    {1e20, 2, false, "100000000000000000000", "00"},
    {0.1 + 0.2, 2, false, "0", "30"},
};

TEST(DecimalText, RoundsHalfAwayFromZeroOnTheShortestDecimal) {
  for (const RoundCase& c : kRoundCases) {
    const platform::RoundedDecimal r = platform::roundShortestDecimal(c.value, c.decimals);
    EXPECT_EQ(r.negative, c.negative) << c.value;
    EXPECT_EQ(r.whole, c.whole) << c.value;
    EXPECT_EQ(r.fraction, c.fraction) << c.value;
  }
}

TEST(DecimalText, AValueThatIsNotFiniteCountsAsZero) {
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    const platform::RoundedDecimal r = platform::roundShortestDecimal(v, 2);
    EXPECT_FALSE(r.negative);
    EXPECT_EQ(r.whole, "0");
    EXPECT_EQ(r.fraction, "00");
  }
}

}  // namespace
