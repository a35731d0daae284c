#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

namespace {

constexpr int kMaxDecimals = 15;

// Adds one unit in the last place of a string of decimal digits; returns
// the carry out of the first digit.
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back('.');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

NumericEdit::NumericEdit(Form& form, std::string name) : Edit(form, std::move(name), ControlKind::NumericEdit) {
  setAlignment(Align::Right);
  storeText(format(0, type_, decimals_));
}

void NumericEdit::setType(Type t) {
  if (type_ == t) return;
  type_ = t;
  rewrite();
}

void NumericEdit::setDecimals(int d) {
  d = std::clamp(d, 0, kMaxDecimals);
  if (decimals_ == d) return;
  decimals_ = d;
  rewrite();
}

void NumericEdit::rewrite() {
  const double v = value();
  changed();
  setText(format(v, type_, decimals_));
}

double NumericEdit::value() const { return parse(text()); }

void NumericEdit::setValue(double v) { setText(format(v, type_, decimals_)); }

long long NumericEdit::intValue() const {
  const double v = std::trunc(value());
  if (v >= 9.2e18) return LLONG_MAX;
  if (v <= -9.2e18) return LLONG_MIN;
  return static_cast<long long>(v);
}

void NumericEdit::setIntValue(long long v) { setValue(static_cast<double>(v)); }

bool NumericEdit::accepts(char32_t ch) const {
  if (ch >= U'0' && ch <= U'9') return true;
  if (ch == U',') return type_ != Type::Numeric && !keepsOutsideSelection(U',');
  if (ch == U'-') return selStart() == 0 && !keepsOutsideSelection(U'-');
  return false;
}

void NumericEdit::applyKey(char32_t key) {
  if (key == U',' && !readOnly()) thousandsSeparatorBeforeComma();
  Edit::applyKey(key);
}

void NumericEdit::finishEditing() {
  if (readOnly()) return;
  const std::string shown = format(value(), type_, decimals_);
  if (shown != text()) setText(shown);
}

// "1.234,56" typed into a money field: the dot became a comma as it was
// typed ("1,234"), so the second comma shows the first was a thousands
// separator. It is one when every group after it up to the caret holds
// three digits; the comma then turns back into a dot and the new comma
// goes in as the decimal separator. "12,5" followed by a comma stays as it
// is (the comma is refused).
void NumericEdit::thousandsSeparatorBeforeComma() {
  if (type_ != Type::Money || selLength() != 0) return;
  std::string t = text();
  const std::size_t comma = t.find(',');
  const std::size_t caret = static_cast<std::size_t>(selStart());  // the text is ASCII here
  if (comma == std::string::npos || caret > t.size() || caret <= comma) return;
  std::size_t digits = 0;
  for (std::size_t i = comma + 1; i < caret; ++i) {
    if (t[i] == '.') {
      if (digits != 3) return;
      digits = 0;
    } else if (t[i] >= '0' && t[i] <= '9') {
      ++digits;
    } else {
      return;
    }
  }
  if (digits != 3 || t.find(',', comma + 1) != std::string::npos) return;
  t[comma] = '.';
  storeText(t);
  storeSelection(static_cast<int>(caret), 0);
}

double NumericEdit::parse(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == '.') continue;
    s.push_back(c == ',' ? '.' : c);
  }
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  bool negative = false;
  if (b < e && (s[b] == '-' || s[b] == '+')) negative = s[b++] == '-';
  // A plain decimal number: digits with at most one decimal point.
  int digits = 0, points = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (s[i] >= '0' && s[i] <= '9')
      ++digits;
    else if (s[i] == '.')
      ++points;
    else
      return 0;
  }
  if (digits == 0 || points > 1) return 0;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(s.data() + b, s.data() + e, v, std::chars_format::fixed);
  if (ec != std::errc() || ptr != s.data() + e) return 0;
  return negative ? -v : v;
}

std::string NumericEdit::format(double v, Type type, int decimals) {
  if (!std::isfinite(v)) v = 0;
  const int d = type == Type::Numeric ? 0 : std::clamp(decimals, 0, kMaxDecimals);
  // The shortest text that reads back as v, in plain decimal notation.
  char buf[400];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string shortest = ec == std::errc() ? std::string(buf, end) : std::string("0");
  bool negative = false;
  if (!shortest.empty() && shortest[0] == '-') {
    negative = true;
    shortest.erase(0, 1);
  }
  const std::size_t point = shortest.find('.');
  std::string intPart = shortest.substr(0, point);
  std::string fracPart = point == std::string::npos ? std::string() : shortest.substr(point + 1);
  if (fracPart.size() > static_cast<std::size_t>(d)) {
    // Half away from zero: the first dropped digit decides.
    const bool up = fracPart[static_cast<std::size_t>(d)] >= '5';
    fracPart.resize(static_cast<std::size_t>(d));
    if (up) {
      std::string all = intPart + fracPart;
      if (incrementDigits(all)) all.insert(all.begin(), '1');
      intPart = all.substr(0, all.size() - fracPart.size());
      fracPart = all.substr(all.size() - fracPart.size());
    }
  }
  fracPart.resize(static_cast<std::size_t>(d), '0');
  const std::size_t firstNonZero = intPart.find_first_not_of('0');
  intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
  const bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
  std::string out = negative && !zero ? "-" : "";
  out += type == Type::Money ? groupThousands(intPart) : intPart;
  if (d > 0) out += "," + fracPart;
  return out;
}

}  // namespace ui
