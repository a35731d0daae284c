/*
 * Checks the calendar arithmetic and text forms of Date and DateTime: day serials, validity,
 * parsing and formatting. Fixed dates with results worked out by hand cover most of it. The
 * two-digit-year and clock tests read the current day instead, so their expectations are computed
 * from it and hold in whatever year they run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Date.h"
#include "support/CaseName.h"

namespace {

using platform::Date;
using platform::DateTime;

TEST(Date, SerialCountsDaysFromFirstOfJanuary1900) {
  struct Case {
    Date date;
    long serial;
  };
  // Day 0 is 1 January 1900, so 1 March is 31 + 28 = 59: 1900 has no leap day. The day before the
  // start gives -1, and each row must also convert back.
  const Case cases[] = {
      {{1900, 1, 1}, 0},      {{1900, 3, 1}, 59},   {{1901, 1, 1}, 365},
      {{2000, 3, 1}, 36584},  {{2024, 2, 29}, 45349}, {{1899, 12, 31}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toShortString());
    EXPECT_EQ(c.date.serial(), c.serial);
    EXPECT_EQ(Date::fromSerial(c.serial), c.date);
  }
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Date{2024, 12, 31}.addDays(1)), (Date{2025, 1, 1}));
  EXPECT_EQ((Date{2024, 3, 1}.addDays(-1)), (Date{2024, 2, 29}));
  EXPECT_EQ((Date{2025, 1, 1}.serial() - Date{2024, 1, 1}.serial()), 366);
}

TEST(Date, ValidChecksMonthLengthsAndLeapYears) {
  EXPECT_TRUE((Date{2024, 2, 29}.valid()));
  EXPECT_FALSE((Date{2023, 2, 29}.valid()));
  // Century years are leap only when divisible by 400, so 1900 fails where 2000 passes.
  EXPECT_FALSE((Date{1900, 2, 29}.valid()));
  EXPECT_TRUE((Date{2000, 2, 29}.valid()));
  EXPECT_FALSE((Date{2024, 4, 31}.valid()));
  EXPECT_FALSE((Date{2024, 13, 1}.valid()));
  EXPECT_FALSE((Date{2024, 0, 1}.valid()));
  EXPECT_FALSE((Date{2024, 1, 0}.valid()));
}

struct ParseCase {
  const char* text;
  Date expected;
};

class ParseShort : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseShort, ReadsDayMonthYear) {
  EXPECT_EQ(Date::parseShort(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseShort,
                         ::testing::Values(ParseCase{"25/12/2024", {2024, 12, 25}},
                                           ParseCase{"5/3/2024", {2024, 3, 5}},
                                           ParseCase{" 01/01/1900 ", {1900, 1, 1}},
                                           ParseCase{"29/02/2024", {2024, 2, 29}}),
                         [](const auto& info) { return testsupport::caseName(info.param.text); });

TEST(Date, TwoDigitYearsFallWithinFiftyYearsOfNow) {
  const int year = Date::today().year;
  const int near = year % 100;
  EXPECT_EQ(Date::parseShort("1/1/" + std::to_string(near)).year, year);
  // With 2024 as the current year, 73 reads as 2073 and 75 as 1975; the offset of exactly 50 is
  // not checked.
  const int future = (near + 49) % 100;
  EXPECT_EQ(Date::parseShort("1/1/" + std::to_string(future)).year, year + 49);
  const int past = (near + 51) % 100;
  EXPECT_EQ(Date::parseShort("1/1/" + std::to_string(past)).year, year - 49);
}

TEST(Date, BadTextThrows) {
  for (const char* text : {"", "25/12", "25-12-2024", "32/01/2024", "29/02/2023", "aa/bb/cccc",
                           "25/12/2024x", "1/1/202", "25/12/20245", "/12/2024"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Date::parseShort(text), std::invalid_argument);
  }
}

TEST(Date, FormatsShortDateAndLongTime) {
  EXPECT_EQ((Date{2024, 3, 5}.toShortString()), "05/03/2024");
  // The 500 milliseconds are dropped, not rounded up to second 10.
  EXPECT_EQ((DateTime{{2024, 3, 5}, 7, 8, 9, 500}.toString()), "05/03/2024 07:08:09");
  EXPECT_EQ((DateTime{{2024, 12, 25}, 23, 59, 0}.toString()), "25/12/2024 23:59:00");
}

TEST(Date, NowIsValidAndTodayAgrees) {
  const DateTime now = DateTime::now();
  EXPECT_TRUE(now.date.valid());
  EXPECT_GE(now.hour, 0);
  EXPECT_LT(now.hour, 24);
  EXPECT_LT(now.millisecond, 1000);
  // Today is read after now, so midnight passing between them may add one day.
  EXPECT_LE(Date::today().serial() - now.date.serial(), 1);
}

}  // namespace
