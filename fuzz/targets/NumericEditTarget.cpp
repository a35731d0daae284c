// The numeric edit's text: parsing any text never fails and gives a finite
// number; formatting any number with any of the field's formats gives a
// text that parses back, and formatting that again gives the same text.
#include <cmath>
#include <cstring>

#include "Check.h"
#include "ui/Controls.h"

namespace fuzz {

void numericEdit(std::string_view bytes) {
  using Type = ui::NumericEdit::Type;
  const double parsed = ui::NumericEdit::parse(std::string(bytes));
  check(std::isfinite(parsed), "parse gives a number that is not finite for " + shown(bytes));

  // The first bytes also stand for a double and a format, so that numbers
  // no text would give (huge, tiny, negative zero, NaN) are formatted too.
  double raw = parsed;
  int decimals = 2;
  Type type = Type::Money;
  if (bytes.size() >= 10) {
    std::memcpy(&raw, bytes.data(), sizeof raw);
    decimals = static_cast<unsigned char>(bytes[8]) % 16;
    type = static_cast<Type>(static_cast<unsigned char>(bytes[9]) % 3);
  }
  for (const double v : {parsed, raw}) {
    const std::string text = ui::NumericEdit::format(v, type, decimals);
    // The largest double has 309 digits, 102 thousands dots, 15 decimals.
    check(!text.empty() && text.size() <= 430, "format gives \"" + shown(text) + "\"");
    const double back = ui::NumericEdit::parse(text);
    check(std::isfinite(back), "the formatted \"" + shown(text) + "\" does not parse back");
    if (std::isfinite(v) && std::fabs(v) < 1e15) {
      // Within half a unit of the last decimal shown.
      const int shownDecimals = type == Type::Numeric ? 0 : decimals;
      const double unit = std::pow(10.0, -shownDecimals);
      check(std::fabs(back - v) <= unit / 2 + std::fabs(v) * 1e-15,
            "\"" + shown(text) + "\" reads " + std::to_string(back) + " for " + std::to_string(v));
    }
    check(ui::NumericEdit::format(back, type, decimals) == text,
          "formatting \"" + shown(text) + "\" again gives another text");
  }
}

}  // namespace fuzz
