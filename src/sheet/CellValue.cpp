/*
 * Builds number, text, boolean and error values and renders a cell as text. The factories set the
 * fields their kind uses and leave the others at their defaults, so the defaulted comparison is
 * not disturbed by leftovers. asText picks the field by kind and rewrites the C library's number
 * format into the decimal-comma form.
 */
#include "sheet/CellValue.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace sheet {

CellValue CellValue::fromNumber(double v, Shown shown) {
  CellValue c;
  c.kind_ = Kind::Number;
  c.number_ = v;
  c.shown_ = shown;
  return c;
}

CellValue CellValue::fromText(std::string v) {
  CellValue c;
  c.kind_ = Kind::Text;
  c.text_ = std::move(v);
  return c;
}

CellValue CellValue::fromBoolean(bool v) {
  CellValue c;
  c.kind_ = Kind::Boolean;
  // Booleans share number_ with numbers, so number() and boolean() check the kind first.
  c.number_ = v ? 1.0 : 0.0;
  return c;
}

CellValue CellValue::fromError(std::string code) {
  CellValue c;
  c.kind_ = Kind::Error;
  c.text_ = std::move(code);
  return c;
}

std::string CellValue::asText() const {
  switch (kind_) {
    case Kind::Empty: return {};
    case Kind::Text:
    case Kind::Error: return text_;
    case Kind::Boolean: return number_ != 0.0 ? "True" : "False";
    case Kind::Number: break;
  }
  if (!std::isfinite(number_)) return number_ != number_ ? "NAN" : (number_ > 0 ? "INF" : "-INF");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", number_);
  std::string s(buf), out;
  // "1.5E+20" -> "1,5E20", "1E-05" -> "1E-5".
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.') {
      out += ',';
    } else if (c == 'E') {
      out += 'E';
      // Drops a plus sign and leading zeros but keeps the last digit: for "1E-05" the minus is
      // copied, the 0 skipped and the 5 appended.
      std::size_t j = i + 1;
      if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        if (s[j] == '-') out += '-';
        ++j;
      }
      while (j + 1 < s.size() && s[j] == '0') ++j;
      out += s.substr(j);
      break;
    } else {
      out += c;
    }
  }
  // Negative zero comes out of snprintf as "-0".
  if (out == "-0") out = "0";
  return out;
}

}  // namespace sheet
