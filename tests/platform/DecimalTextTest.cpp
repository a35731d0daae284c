// The rounding of shown numbers: half away from zero on the shortest decimal
// form, worked out by hand for each case.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The number that roundShortestDecimal's digits read back as.
double readBack(double value, int decimals) {
  const platform::RoundedDecimal r = platform::roundShortestDecimal(value, decimals);
  const std::string text = (r.negative ? "-" : "") + r.whole + (r.fraction.empty() ? "" : "." + r.fraction);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  return v;
}

TEST(DecimalText, TheRoundedNumberIsWhatTheDigitsReadBackAs) {
  std::vector<double> values;
  for (const RoundCase& c : kRoundCases) values.push_back(c.value);
  // Ties and their neighbours a few units in the last place away, small and
  // large; sums of amounts of the kind the footer adds.
  for (double tie : {0.005, 1.005, 2.675, 1234.565, 43210987.655, 0.125, 1e9 + 0.005, 4e13 + 0.5}) {
    double below = tie, above = tie;
    for (int i = 0; i < 4; ++i) {
      values.push_back(below = std::nextafter(below, 0.0));
      values.push_back(above = std::nextafter(above, 1e300));
    }
    values.push_back(tie);
  }
  std::mt19937_64 random(20261224);
  std::uniform_int_distribution<long long> cents(-100000000, 100000000);
  std::uniform_real_distribution<double> any(-1e7, 1e7);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    values.push_back(static_cast<double>(cents(random)) / 100.0 * 0.97);
    values.push_back(any(random));
    sum = platform::roundedShortestDecimal(sum + static_cast<double>(cents(random)) / 1000.0, 2);
    values.push_back(sum + 179.9 * 3);
  }
  values.push_back(1e16 + 2);  // past the exact whole numbers once scaled
  values.push_back(-0.0);
  values.push_back(std::numeric_limits<double>::infinity());
  for (double v : values)
    for (int decimals : {0, 1, 2, 3}) {
      const double rounded = platform::roundedShortestDecimal(v, decimals);
      ASSERT_EQ(rounded, readBack(v, decimals)) << v << " at " << decimals;
      ASSERT_FALSE(std::signbit(rounded) && rounded == 0) << v << " at " << decimals;
    }
}

}  // namespace
