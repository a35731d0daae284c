/*
 * Checks the two basic values of the sheet code: cell addresses, converted between text such as
 * "AB12" and row and column numbers counted from 1, and cell values, turned into the text an
 * import sees. Tables of cases cover the limits of the largest sheet, 1048576 rows by 16384
 * columns.
 */
#include <gtest/gtest.h>

#include "sheet/CellAddress.h"
#include "sheet/CellValue.h"

using sheet::CellRef;
using sheet::CellValue;

TEST(CellAddress, ParsesLettersOfEitherCaseAndTheRowNumber) {
  struct Case {
    const char* text;
    int row, column;
  };
  const Case cases[] = {
      {"A1", 1, 1},          {"B3", 3, 2},           {"b3", 3, 2},        {"Z9", 9, 26},
      {"AA10", 10, 27},      {"AB12", 12, 28},       {"AZ1", 1, 52},      {"BA1", 1, 53},
      {"ZZ1", 1, 702},       {"AAA1", 1, 703},       {"XFD1", 1, 16384},  {"A1048576", 1048576, 1},
      {"xfd1048576", 1048576, 16384},
  };
  for (const Case& c : cases) {
    auto ref = sheet::parseAddress(c.text);
    ASSERT_TRUE(ref) << c.text;
    EXPECT_EQ(*ref, (CellRef{c.row, c.column})) << c.text;
    // Formatting gives upper case whatever was parsed, so "b3" comes back as "B3".
    EXPECT_EQ(sheet::formatAddress(*ref), [&] {
      std::string upper = c.text;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return upper;
    }());
  }
}

TEST(CellAddress, RefusesWhatIsNotAnAddressInTheLargestSheet) {
  // Just past the limits are XFE1 and A1048577; the others break the form, such as a leading zero,
  // a blank or a dollar sign.
  const char* bad[] = {"",    "A",     "1",  "3B",   "A0",   "A01", "XFE1", "A1048577", "AAAA1",
                       "$A$1", "A 1", " A1", "A1 ",  "A-1",  "Ç1",  "A1B",  "A99999999"};
  for (const char* text : bad) EXPECT_FALSE(sheet::parseAddress(text)) << text;
}

TEST(CellAddress, ColumnLettersAndNumbersRoundTripUpToXFD) {
  for (int c = 1; c <= sheet::maxColumns; ++c) ASSERT_EQ(sheet::columnNumber(sheet::columnLetters(c)), c) << c;
  // Out of range gives an empty text or 0, not an exception.
  EXPECT_EQ(sheet::columnLetters(0), "");
  EXPECT_EQ(sheet::columnLetters(16385), "");
  EXPECT_EQ(sheet::columnNumber("XFE"), 0);
  EXPECT_EQ(sheet::columnNumber("k"), 11);
  EXPECT_EQ(sheet::columnNumber("A1"), 0);
}

TEST(CellValue, TextOfACellAsTheImportReadsIt) {
  struct Case {
    CellValue value;
    const char* text;
  };
  // Numbers use a decimal comma and drop binary noise: 0.1 + 0.2 reads "0,3", and negative zero
  // reads "0".
  const Case cases[] = {
      {CellValue(), ""},
      {CellValue::fromText(" Preço 1,5 "), " Preço 1,5 "},
      {CellValue::fromNumber(12.5), "12,5"},
      {CellValue::fromNumber(1234567), "1234567"},
      {CellValue::fromNumber(-0.25), "-0,25"},
      {CellValue::fromNumber(0.1 + 0.2), "0,3"},
      {CellValue::fromNumber(1e20), "1E20"},
      {CellValue::fromNumber(1.5e-7), "1,5E-7"},
      {CellValue::fromNumber(-0.0), "0"},
      {CellValue::fromBoolean(true), "True"},
      {CellValue::fromBoolean(false), "False"},
      {CellValue::fromError("#N/A"), "#N/A"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.asText(), c.text);
}
