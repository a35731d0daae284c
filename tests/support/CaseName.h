#pragma once
// Names for the cases of a parameterised suite, made from what a case holds,
// so that the test log says what each case is and inserting a case renames
// no other.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, NumericParse, testing::ValuesIn(kCases),
//                            [](const auto& info) { return testsupport::caseName(info.param.text); });
//
// Letters and digits stay, words join in CamelCase, and the signs that tell
// numbers apart are spelt: caseName("form down") is "FormDown",
// caseName("-1.234,5") "Minus1Dot234Comma5", caseName("25/12/2024")
// "25_12_2024", caseName("") "Empty"; caseName(-2.675) is "Minus2Dot675".
// Letters outside ASCII are dropped, so two texts that differ only there need
// another part in their name (gtest refuses a name given twice).

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string caseName(std::string_view text) {
  std::string name;
  bool newWord = true;
  bool separated = false;
  auto spell = [&](const char* word) {
    name += word;
    newWord = true;
    separated = false;
  };
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalnum(c)) {
      if (separated && std::isdigit(c) && !name.empty() &&
          std::isdigit(static_cast<unsigned char>(name.back()))) {
        name += '_';
      }
      name += newWord ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
      newWord = false;
      separated = false;
    } else if (ch == '-') {
      spell("Minus");
    } else if (ch == '+') {
      spell("Plus");
    } else if (ch == ',') {
      spell("Comma");
    } else if (ch == '.') {
      spell("Dot");
    } else if (ch == '%') {
      spell("Percent");
    } else {
      newWord = true;
      separated = true;
    }
  }
  return name.empty() ? "Empty" : name;
}

inline std::string caseName(const char* text) { return caseName(std::string_view(text ? text : "")); }

inline std::string caseName(const std::string& text) { return caseName(std::string_view(text)); }

// A number by its shortest decimal form: 2.675 is "2Dot675", -10 "Minus10",
// 1e15 "1ePlus15".
inline std::string caseName(double value) {
  if (value != value) return "NaN";
  if (value > 1e308 || value < -1e308) return value > 0 ? "Infinity" : "MinusInfinity";
  char buffer[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    double back = 0;
    if (std::sscanf(buffer, "%lf", &back) == 1 && back == value) break;
  }
  return caseName(std::string_view(buffer));
}

inline std::string caseName(int value) { return caseName(std::to_string(value)); }

inline std::string caseName(long long value) { return caseName(std::to_string(value)); }

}  // namespace testsupport
