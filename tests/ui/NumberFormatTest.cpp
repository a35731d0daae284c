// The numeric edit's number formats: how numbers are written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/Form.h"
#include "support/CaseName.h"

namespace {

using Type = ui::NumericEdit::Type;

// Gives the type part of the generated test names. The tables reuse values, as 1234.5 with Money,
// Float and Numeric, and gtest refuses two cases of one name, so the type has to be in it.
std::string typeName(Type type) {
  switch (type) {
    case Type::Money: return "Money";
    case Type::Float: return "Float";
    case Type::Numeric: return "Numeric";
  }
  return "Type";
}

// One call of format and the exact text it must give. Numeric rows still carry decimals, to show
// that they have no effect: 1234.5 with 2 decimals is "1235".
struct FormatCase {
  double value;
  Type type;
  int decimals;
  const char* text;
};

class NumericFormat : public testing::TestWithParam<FormatCase> {};

// format is called on the class, without a form or a control, so the rows check rounding, grouping
// and sign alone.
TEST_P(NumericFormat, WritesTheValueWithTheFieldsFormat) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(ui::NumericEdit::format(c.value, c.type, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericFormat,
    testing::Values(
        // Half away from zero on the shortest decimal form, not on the binary value.
        FormatCase{2.675, Type::Money, 2, "2,68"}, FormatCase{1.005, Type::Money, 2, "1,01"},
        FormatCase{-2.675, Type::Money, 2, "-2,68"}, FormatCase{0.125, Type::Float, 2, "0,13"},
        FormatCase{-0.125, Type::Float, 2, "-0,13"}, FormatCase{1.00005, Type::Float, 4, "1,0001"},
        FormatCase{2.0004999, Type::Float, 3, "2,000"},
        // Money: thousands dots.
        FormatCase{1234.56, Type::Money, 2, "1.234,56"}, FormatCase{-1234.56, Type::Money, 2, "-1.234,56"},
        FormatCase{999.995, Type::Money, 2, "1.000,00"}, FormatCase{1234567.891, Type::Money, 2, "1.234.567,89"},
        FormatCase{123456789012.345, Type::Money, 2, "123.456.789.012,35"},
        FormatCase{1e15, Type::Money, 2, "1.000.000.000.000.000,00"}, FormatCase{100, Type::Money, 2, "100,00"},
        FormatCase{0, Type::Money, 2, "0,00"}, FormatCase{0.01, Type::Money, 2, "0,01"},
        FormatCase{12, Type::Money, 2, "12,00"}, FormatCase{1234.5, Type::Money, 3, "1.234,500"},
        // Float: fixed decimals, no thousands dots.
        FormatCase{1234.5, Type::Float, 2, "1234,50"}, FormatCase{0.12345, Type::Float, 4, "0,1235"},
        FormatCase{2.5, Type::Float, 3, "2,500"}, FormatCase{12, Type::Float, 4, "12,0000"},
        FormatCase{-98765.4321, Type::Float, 4, "-98765,4321"}, FormatCase{7.5, Type::Float, 0, "8"},
        // Numeric: whole numbers whatever the decimals.
        FormatCase{1234.5, Type::Numeric, 2, "1235"}, FormatCase{-2.5, Type::Numeric, 0, "-3"},
        FormatCase{5000000, Type::Numeric, 0, "5000000"},
        // Zero has no sign; what is no number is written as zero.
        FormatCase{-0.001, Type::Money, 2, "0,00"}, FormatCase{-0.0, Type::Float, 4, "0,0000"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), Type::Money, 2, "0,00"},
        FormatCase{std::numeric_limits<double>::infinity(), Type::Float, 2, "0,00"}),
                         [](const auto& info) { return testsupport::caseName(info.param.value) + typeName(info.param.type) + std::to_string(info.param.decimals); });

// A text and the number it must read as. A refused text reads 0 just as "0,0000" does, so the
// result alone does not tell the two apart.
struct ParseCase {
  const char* text;
  double value;
};

class NumericParse : public testing::TestWithParam<ParseCase> {};

// The failure message puts the text in quotes, so that an empty text or outer spaces can be seen.
TEST_P(NumericParse, ReadsTheText) {
  const ParseCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ui::NumericEdit::parse(c.text), c.value) << '"' << c.text << '"';
}

// Outer spaces are skipped and a plus sign is allowed. A comma needs a digit on at least one side:
// ",5" reads 0.5 but "," reads 0. One wrong character refuses the whole text, so "1e5" is 0 and
// not 1 or 15.
INSTANTIATE_TEST_SUITE_P(Cases, NumericParse,
                         testing::Values(ParseCase{"1.234,56", 1234.56}, ParseCase{"-1.234,56", -1234.56},
                                         ParseCase{"12,5", 12.5}, ParseCase{"0,0000", 0}, ParseCase{"", 0},
                                         ParseCase{"-", 0}, ParseCase{"  7,25 ", 7.25}, ParseCase{"+3", 3},
                                         ParseCase{",5", 0.5}, ParseCase{"1.000.000", 1000000},
                                         ParseCase{"1.234.567,891", 1234567.891},
                                         // A dot is a thousands separator, never a decimal one.
                                         ParseCase{"12.5", 125},
                                         // Not a plain number: reads 0.
                                         ParseCase{"abc", 0}, ParseCase{"1,2,3", 0}, ParseCase{"1e5", 0},
                                         ParseCase{"inf", 0}, ParseCase{"nan", 0}, ParseCase{"--1", 0},
                                         ParseCase{"1-", 0}, ParseCase{",", 0}, ParseCase{"R$ 5", 0}),
                         [](const auto& info) { return testsupport::caseName(info.param.text); });

// What is read back is the number as displayed, not the one given: 1234.5678 in money is written
// "1.234,57" and reads 1234.57. The last row loses its 0.004 and must come back as exactly minus
// one thousand million.
TEST(NumericEdit, EveryWrittenValueReadsBackRounded) {
  ui::Form form("F");
  auto& e = form.add<ui::NumericEdit>("e");
  struct {
    Type type;
    int decimals;
    double written, read;
  } cases[] = {{Type::Money, 2, 1234.5678, 1234.57}, {Type::Float, 3, 0.0005, 0.001},
               {Type::Float, 4, 3.14159265, 3.1416}, {Type::Numeric, 0, 41.5, 42},
               {Type::Money, 2, -1e9 - 0.004, -1e9}};
  for (const auto& c : cases) {
    e.setType(c.type);
    e.setDecimals(c.decimals);
    // One field serves all the rows, so the value is written last, once this row's type and
    // decimals have replaced those of the row before.
    e.setValue(c.written);
    EXPECT_DOUBLE_EQ(e.value(), c.read) << e.text();
  }
}

// No setter is called here: money, two decimals, the value zero and right alignment are what a new
// field has.
TEST(NumericEdit, StartsAtZeroInMoneyFormat) {
  ui::Form form("F");
  auto& e = form.add<ui::NumericEdit>("e");
  EXPECT_EQ(e.text(), "0,00");
  EXPECT_EQ(e.alignment(), ui::Align::Right);
}

// Each setter rewrites the text at once, with no new setValue. The four decimals set for Float do
// not show in Numeric, where 1234.5 rounds away from zero to "1235".
TEST(NumericEdit, ChangingTheFormatRewritesTheValue) {
  ui::Form form("F");
  auto& e = form.add<ui::NumericEdit>("e");
  e.setValue(1234.5);
  e.setType(Type::Float);
  EXPECT_EQ(e.text(), "1234,50");
  e.setDecimals(4);
  EXPECT_EQ(e.text(), "1234,5000");
  e.setType(Type::Numeric);
  EXPECT_EQ(e.text(), "1235");
}

// Reading as an integer cuts toward zero, unlike the rounding used when writing: "12,99" gives 12
// and not 13, and "-7,5" gives -7 and not -8.
TEST(NumericEdit, IntegerAccessTruncatesAndWritesInTheFieldsFormat) {
  ui::Form form("F");
  auto& e = form.add<ui::NumericEdit>("e");
  e.setText("12,99");
  EXPECT_EQ(e.intValue(), 12);
  e.setText("-7,5");
  EXPECT_EQ(e.intValue(), -7);
  e.setIntValue(12);
  EXPECT_EQ(e.text(), "12,00");
}

// The window's shared key handler turns a typed dot into a comma.
void dotBecomesComma(ui::Control&, char32_t& key) {
  // The key comes by reference, so the field goes on with the comma; other characters pass
  // unchanged.
  if (key == U'.') key = U',';
}

// Both the text left in the field and its value are checked, since a half-typed number is kept as
// it is: "-" stays on show while the value is 0.
struct TypingCase {
  Type type;
  const char* typed;
  const char* text;
  double value;
};

class NumericTyping : public testing::TestWithParam<TypingCase> {};

// A refused character is dropped and the typing goes on after it, so "1a2b" leaves "12".
TEST_P(NumericTyping, TakesDigitsOneCommaAndALeadingMinus) {
  const TypingCase& c = GetParam();
  ui::Form form("F");
  auto& other = form.add<ui::Edit>("other");
  auto& e = form.add<ui::NumericEdit>("e");
  e.setType(c.type);
  e.onKeyPress = dotBecomesComma;
  // The focus goes elsewhere first, so that e is really entered. Without the selection made on
  // entry, the typed characters would meet the "0,00" already there.
  other.setFocus();
  e.setFocus();  // entering selects the whole text: typing replaces it
  form.typeText(c.typed);
  EXPECT_EQ(e.text(), c.text);
  EXPECT_DOUBLE_EQ(e.value(), c.value);
}

// In "1,2,3" the second comma is refused but the 3 is kept: "1,23". In "1.234.567,8951" the
// handler turns the dots into commas, yet the text ends with dots: a comma followed by three
// digits becomes a thousands dot when another comma comes, and the fourth decimal is refused. A
// Numeric field takes no comma, so "12.5" leaves "125".
INSTANTIATE_TEST_SUITE_P(Cases, NumericTyping,
                         testing::Values(TypingCase{Type::Money, "12.5", "12,5", 12.5},
                                         TypingCase{Type::Money, "1a2b", "12", 12},
                                         TypingCase{Type::Money, "1,2,3", "1,23", 1.23},
                                         TypingCase{Type::Money, "-5", "-5", -5},
                                         TypingCase{Type::Money, "5-", "5", 5},
                                         TypingCase{Type::Money, "-", "-", 0},
                                         // The field takes what its column holds: two
                                         // decimals, 13 whole digits for money (15
                                         // significant), 9 for a whole number.
                                         TypingCase{Type::Float, "0.1234", "0,12", 0.12},
                                         TypingCase{Type::Money, "123456789012345678", "1234567890123", 1234567890123},
                                         TypingCase{Type::Float, "1234,567", "1234,56", 1234.56},
                                         // In money three digits after the comma may
                                         // be a thousands group still being typed.
                                         TypingCase{Type::Money, "1.234.567,8951", "1.234.567,895", 1234567.895},
                                         TypingCase{Type::Money, "00012,5", "00012,5", 12.5},
                                         TypingCase{Type::Numeric, "12345678901", "123456789", 123456789},
                                         TypingCase{Type::Numeric, "12.5", "125", 125},
                                         TypingCase{Type::Numeric, "-40", "-40", -40}),
                         [](const auto& info) { return typeName(info.param.type) + testsupport::caseName(info.param.typed); });

// Typing does not format the text. Writing back the very same number does, so "12,5" becomes
// "12,50" although the value has not changed.
TEST(NumericEdit, TypedTextStaysAsTypedUntilCodeWritesIt) {
  ui::Form form("F");
  auto& e = form.add<ui::NumericEdit>("e");
  e.onKeyPress = dotBecomesComma;
  e.setFocus();
  form.typeText("12.5");
  EXPECT_EQ(e.text(), "12,5");
  e.setValue(e.value());
  EXPECT_EQ(e.text(), "12,50");
}

// The field does not take a dot as a comma by itself, even in money: "12.5" then leaves ten times
// the number meant. A window whose users type dots needs the handler.
TEST(NumericEdit, WithoutTheKeyHandlerADotIsDropped) {
  ui::Form form("F");
  auto& e = form.add<ui::NumericEdit>("e");
  e.setFocus();
  form.typeText("12.5");
  EXPECT_EQ(e.text(), "125");
}

}  // namespace

namespace {

// The text decides whether there was a change, not the number. From the initial "0,00", going to
// "10,00" counts one and going to "-10,00" counts two.
TEST(NumericEdit, WritingADifferentValueRunsOnChange) {
  ui::Form form("F");
  auto& e = form.add<ui::NumericEdit>("eCusto");
  int changes = 0;
  e.onChange = [&](ui::Control&) { ++changes; };
  e.setValue(10);
  e.setValue(10.001);  // the same text "10,00": no change
  e.setValue(-10);
  EXPECT_EQ(changes, 2);
}

}  // namespace
