// The number texts of the window's labels: written by picture, read back.
#include <gtest/gtest.h>

#include <random>

#include "platform/DecimalText.h"
#include "workspace/Footer.h"
#include "workspace/NumberText.h"
#include "workspace/TFormPrincipal.h"
#include "support/CaseName.h"

namespace {

using workspace::TFormPrincipal;

// A value, the picture it is written by and the text expected, with a dot between thousands and a
// comma before the decimals.
struct FormatCase {
  double value;
  const char* picture;
  const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesThePicture) {
  const auto& c = GetParam();
  EXPECT_EQ(workspace::FormatNumber(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

// Halves round away from zero by the decimal digits as written: 2.675 gives "2,68" although its
// binary value lies slightly below, and 12.25 gives "12,3", not the even "12,2". A picture of "#"
// alone writes nothing for 0, while one ending in "0" writes "0". The minus goes when the number
// rounds to zero, as for -0.001.
INSTANTIATE_TEST_SUITE_P(Pictures, FormatNumberTest,
                         ::testing::Values(FormatCase{1234.5, "#,##0.00", "1.234,50"},
                                           FormatCase{0, "#,##0.00", "0,00"},
                                           FormatCase{-1234567.891, "#,##0.00", "-1.234.567,89"},
                                           FormatCase{2.675, "#,##0.00", "2,68"},
                                           FormatCase{0.005, "#,##0.00", "0,01"},
                                           FormatCase{999.995, "#,##0.00", "1.000,00"},
                                           FormatCase{0, "#,###,###,###", ""},
                                           FormatCase{1234567, "#,###,###,###", "1.234.567"},
                                           FormatCase{-42, "#,###,###,###", "-42"},
                                           FormatCase{0, "#,###,##0", "0"},
                                           FormatCase{12.25, "#,###,##0.0", "12,3"},
                                           FormatCase{-0.001, "#,##0.00", "0,00"}),
                         [](const auto& info) { return testsupport::caseName(info.param.value) + "As" + testsupport::caseName(info.param.picture); });

struct ParseCase {
  const char* text;
  double value;
};

class TextForValueTest : public ::testing::TestWithParam<ParseCase> {};

// A text that is no number reads as 0 instead of throwing, so a caller cannot tell it from a real
// zero.
TEST_P(TextForValueTest, ReadsLabelTexts) {
  EXPECT_DOUBLE_EQ(TFormPrincipal::TextoParaValor(GetParam().text), GetParam().value) << GetParam().text;
}

// Dots are skipped as thousands marks and blanks around the number are ignored. "0x10" and "inf",
// which strtod would accept, give 0, as does a second comma.
INSTANTIATE_TEST_SUITE_P(Texts, TextForValueTest,
                         ::testing::Values(ParseCase{"1.234,56", 1234.56}, ParseCase{"0", 0},
                                           ParseCase{"", 0}, ParseCase{"-", 0},
                                           ParseCase{"-12,5", -12.5}, ParseCase{"12,3,4", 0},
                                           ParseCase{"abc", 0}, ParseCase{"1.234.567", 1234567},
                                           ParseCase{" 7,5 ", 7.5}, ParseCase{"0x10", 0},
                                           ParseCase{"inf", 0}),
                         [](const auto& info) { return "Text" + testsupport::caseName(info.param.text); });

// The footer keeps an amount cell's sum as its text would read back after
// every addition, without writing the text: the same number.
TEST(NumberTextTest, AnAmountCellReadsBackAsTheRoundedNumber) {
  // The fixed seed repeats the same amounts on every run with one standard library; the
  // distributions may give others with another library.
  std::mt19937_64 random(17);
  std::uniform_int_distribution<long long> cents(-2000000000, 2000000000);
  std::uniform_int_distribution<int> quantity(1, 4);
  double cell = 0;
  for (int i = 0; i < 20000; ++i) {
    // The factor 0.98 gives amounts with more than two decimals: 3 pieces at 10.01 make 29.4294,
    // which an empty cell keeps as 29.43.
    const double amount = quantity(random) * (static_cast<double>(cents(random)) / 100.0) * 0.98;
    const double rounded = platform::roundedShortestDecimal(cell + amount, 2);
    // Compared exactly, not within a tolerance. The assertion stops the loop, since every later
    // sum builds on this one.
    ASSERT_EQ(rounded, TFormPrincipal::TextoParaValor(workspace::FormatNumber(cell + amount, workspace::kFormatValue)))
        << cell << " + " << amount;
    // The rounded number is carried on, so rounding differences accumulate as they would in a cell
    // read back from its text.
    cell = rounded;
  }
  // Mostly halves at the third decimal, with both signs: 0.125 is an exact tie in binary while
  // 1.005 is not. -0.004 rounds to zero, and 1e15 + 0.5 is still exact in a double.
  for (double v : {1.005, 2.675, 0.125, -0.125, 999.995, 1234567.895, -0.004, 1e15 + 0.5})
    EXPECT_EQ(platform::roundedShortestDecimal(v, 2),
              TFormPrincipal::TextoParaValor(workspace::FormatNumber(v, workspace::kFormatValue)))
        << v;
}

// Only a text that is empty on entry becomes "0,00"; "." is empty once its dot is removed and
// stays so. The decimal comma is kept.
TEST(NumberTextTest, TirarPontosRemovesThousandsDotsAndGivesZeroForEmpty) {
  EXPECT_EQ(TFormPrincipal::TirarPontos("1.234.567,89"), "1234567,89");
  EXPECT_EQ(TFormPrincipal::TirarPontos(""), "0,00");
  EXPECT_EQ(TFormPrincipal::TirarPontos("."), "");
}

// The first text has the form of lblCodigo's caption, a code and a space. Sign and comma go too,
// so "a1-2,3" becomes "123", and an empty text stays empty, unlike in TirarPontos.
TEST(NumberTextTest, SoDigitosKeepsOnlyDigits) {
  EXPECT_EQ(TFormPrincipal::SoDigitos("1234567 "), "1234567");
  EXPECT_EQ(TFormPrincipal::SoDigitos("a1-2,3"), "123");
  EXPECT_EQ(TFormPrincipal::SoDigitos(""), "");
}

}  // namespace
