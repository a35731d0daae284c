#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

#include "platform/DecimalText.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

namespace {

constexpr int kMaxDecimals = 15;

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

int NumericEdit::maxWholeDigits() const {
  if (type_ == Type::Numeric) return kIntegerDigits;
  return std::max(1, kSignificantDigits - decimals_);
}

bool NumericEdit::holds(double v) const {
  if (!std::isfinite(v)) return false;
  const platform::RoundedDecimal r = platform::roundShortestDecimal(v, type_ == Type::Numeric ? 0 : decimals_);
  return static_cast<int>(r.whole.size()) <= maxWholeDigits();
}

// Whether the text with the selection replaced by `ch` keeps within the
// whole digits and decimals of the field.
bool NumericEdit::fitsWith(char32_t ch) const {
  const std::string t = text();
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(selStart()), t.size());
  const std::size_t end = std::min<std::size_t>(start + static_cast<std::size_t>(selLength()), t.size());
  const std::string after = t.substr(0, start) + static_cast<char>(ch) + t.substr(end);
  int whole = 0, fraction = 0;
  bool comma = false;
  for (char c : after) {
    if (c == ',') comma = true;
    if (c < '0' || c > '9') continue;
    (comma ? fraction : whole) += 1;
  }
  // Leading zeros add nothing to the number.
  for (std::size_t i = 0; i < after.size() && whole > 1; ++i) {
    if (after[i] == '-' || after[i] == '.') continue;
    if (after[i] != '0') break;
    --whole;
  }
  if (whole > maxWholeDigits()) return false;
  if (fraction <= (type_ == Type::Numeric ? 0 : decimals_)) return true;
  // "1,234" in a money field may be a person typing "1.234,56": the next
  // comma makes the first a thousands dot (thousandsSeparatorBeforeComma).
  return type_ == Type::Money && fraction == 3 && whole + fraction <= maxWholeDigits();
}

bool NumericEdit::accepts(char32_t ch) const {
  if (ch >= U'0' && ch <= U'9') return fitsWith(ch);
  if (ch == U',') return type_ != Type::Numeric && !keepsOutsideSelection(U',') && fitsWith(ch);
  if (ch == U'-') return selStart() == 0 && !keepsOutsideSelection(U'-');
  return false;
}

void NumericEdit::applyKey(char32_t key) {
  if (key == U',' && !readOnly()) thousandsSeparatorBeforeComma();
  Edit::applyKey(key);
}

void NumericEdit::finishEditing() {
  if (readOnly() || notCalculated()) return;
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
  const int d = type == Type::Numeric ? 0 : std::clamp(decimals, 0, kMaxDecimals);
  const platform::RoundedDecimal r = platform::roundShortestDecimal(v, d);
  std::string out = r.negative ? "-" : "";
  out += type == Type::Money ? groupThousands(r.whole) : r.whole;
  if (d > 0) out += "," + r.fraction;
  return out;
}

}  // namespace ui
