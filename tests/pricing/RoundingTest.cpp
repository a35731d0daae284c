// The named roundings of the sheet, on the values where they differ.
#include <gtest/gtest.h>

#include "pricing/Arithmetic.h"
#include "ui/Rounding.h"

namespace pricingtest {
namespace {

TEST(RoundingTest, TwoDecimalsTiesToEvenOnTheBinaryQuotient) {
  EXPECT_DOUBLE_EQ(ui::roundHalfEven2(20.125), 20.12);  // 2012.5 exactly: to even
  EXPECT_DOUBLE_EQ(ui::roundHalfEven2(20.135), 20.14);  // 2013.5000000000002
  EXPECT_DOUBLE_EQ(ui::roundHalfEven2(0.285), 0.28);    // 28.499999999999996
  EXPECT_DOUBLE_EQ(ui::roundHalfEven2(-8.2222), -8.22);
}

// A tie goes to the even neighbour, so 94.5 falls to 94 but 95.5 rises to 96.
TEST(RoundingTest, WholeNumberTiesToEven) {
  EXPECT_EQ(ui::roundHalfEvenWhole(94.5), 94);
  EXPECT_EQ(ui::roundHalfEvenWhole(95.5), 96);
  EXPECT_EQ(ui::roundHalfEvenWhole(93.49), 93);
}

// The half is added for negative values too: -1.23456 scales to -12345.6, becomes -12345.1 and is
// cut toward zero to -1.2345, where ordinary rounding would give -1.2346.
TEST(RoundingTest, FourDecimalTruncationAddsAHalfFirst) {
  EXPECT_NEAR(ui::truncateFourDecimals(1.23455), 1.2346, 1e-12);
  EXPECT_NEAR(ui::truncateFourDecimals(1.23454), 1.2345, 1e-12);
  EXPECT_NEAR(ui::truncateFourDecimals(-1.23456), -1.2345, 1e-12);
}

// Plain doubles would give infinity for 100 / 0 and NaN for 0 / 0, and the calculation would carry
// on with them.
TEST(ArithmeticTest, DivisionByZeroThrowsWherePlainDoublesWouldGoOn) {
  EXPECT_THROW(pricing::divide(100, 0), pricing::DivisionByZero);
  EXPECT_THROW(pricing::divide(0, 0), pricing::DivisionByZero);
  EXPECT_DOUBLE_EQ(pricing::divide(140, 200), 0.7);
  EXPECT_DOUBLE_EQ(pricing::percentOf(1.65, 115), 1.8975);
}

}  // namespace
}  // namespace pricingtest
