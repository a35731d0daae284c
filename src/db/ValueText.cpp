/*
 * Converts numbers, dates, times and booleans to text and back. The parsers ignore blanks around
 * the text and report a misfit by returning false. Doubles go through to_chars and from_chars,
 * which do not depend on the locale, after normalizeNumber has settled which separator is the
 * decimal point.
 */
#include "db/ValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace db::text {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads up to maxDigits digits from pos and leaves pos behind the last one; false when there is
// none. The callers' limits of 2 and 3 digits also keep value from overflowing.
bool readDigits(std::string_view s, size_t& pos, size_t maxDigits, int& value) {
  size_t n = 0;
  value = 0;
  while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos++] - '0');
    ++n;
  }
  return n > 0;
}

}  // namespace

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string formatDouble(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[64];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 comes out as "0.3".
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  // Strips leading zeros but keeps at least one digit: 1e-05 has the exponent "05" here, which
  // becomes "5" and gives "1E-5".
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return mantissa + "E" + (negative ? "-" : "") + exponent;
}

std::string formatScaled(long long digits, int scale) {
  if (scale >= 0) {
    std::string s = std::to_string(digits);
    // Digits 12 at scale 2 give "1200"; zero stays a single "0".
    if (digits != 0) s.append(static_cast<size_t>(scale), '0');
    return s;
  }
  const bool negative = digits < 0;
  // Through unsigned to survive the most negative value.
  unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(digits) : static_cast<unsigned long long>(digits);
  const std::string digitsText = std::to_string(magnitude);
  const size_t decimals = static_cast<size_t>(-scale);
  // At least one digit before the point: 5 at scale -2 is "0.05".
  const std::string padded =
      digitsText.size() <= decimals ? std::string(decimals - digitsText.size() + 1, '0') + digitsText : digitsText;
  // For -1250 at scale -2 the text "1250" splits after 2 characters into "12.50", loses its last
  // zero and gets the sign back as "-12.5".
  const size_t whole = padded.size() - decimals;
  std::string s = padded.substr(0, whole) + '.' + padded.substr(whole);
  while (s.back() == '0') s.pop_back();
  // Digits 1200 at scale -2 end as "12." once the zeros are gone, so the point goes too.
  if (s.back() == '.') s.pop_back();
  return negative && s != "0" ? "-" + s : s;
}

std::string normalizeNumber(std::string_view text) {
  std::string s(trim(text));
  const size_t dot = s.rfind('.'), comma = s.rfind(',');
  if (dot != std::string::npos && comma != std::string::npos) {
    // The separator that comes last is the decimal one: "1.234,56" loses its dot and becomes
    // "1234.56", as does "1,234.56" without its comma.
    const char thousands = dot > comma ? ',' : '.';
    s.erase(std::remove(s.begin(), s.end(), thousands), s.end());
    std::replace(s.begin(), s.end(), ',', '.');
  } else if (comma != std::string::npos && s.find(',') == comma) {
    // Only a single comma is a decimal point. "1,234,567" is left alone, and parseDouble then
    // rejects it at the first comma.
    s[comma] = '.';
  }
  return s;
}

bool parseDouble(std::string_view text, double& out) {
  const std::string s = normalizeNumber(text);
  if (s.empty()) return false;
  const char* first = s.data();
  // from_chars accepts a leading minus but no plus.
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, s.data() + s.size(), out);
  // The end check refuses trailing characters: "12x" returns false although out already holds 12,
  // so out counts only on true.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInteger(std::string_view text, long long& out) {
  const std::string_view s = trim(text);
  if (s.empty()) return false;
  const char* first = s.data();
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseTime(std::string_view text, platform::DateTime& out) {
  const std::string_view s = trim(text);
  size_t pos = 0;
  int h = 0, m = 0, sec = 0, ms = 0;
  if (!readDigits(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':' ||
      !readDigits(s, pos, 2, m))
    return false;
  if (pos < s.size() && s[pos] == ':') {
    ++pos;
    if (!readDigits(s, pos, 2, sec)) return false;
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
      ++pos;
      const size_t start = pos;
      if (!readDigits(s, pos, 3, ms)) return false;
      // Scales a short fraction to milliseconds: ".5" reads 5 and becomes 500, ".05" becomes 50.
      for (size_t n = pos - start; n < 3; ++n) ms *= 10;
    }
  }
  if (pos != s.size() || h > 23 || m > 59 || sec > 59) return false;
  // Written only after all checks, and the date in out is left as it was.
  out.hour = h, out.minute = m, out.second = sec, out.millisecond = ms;
  return true;
}

bool parseDateTime(std::string_view text, platform::DateTime& out) {
  const std::string_view s = trim(text);
  const size_t space = s.find(' ');
  // Filled apart from out, so that a valid date followed by a bad time leaves out unchanged.
  platform::DateTime result;
  try {
    result.date = platform::Date::parseShort(std::string(s.substr(0, space)));
  } catch (const std::invalid_argument&) {
    return false;
  }
  if (space != std::string_view::npos && !parseTime(s.substr(space + 1), result)) return false;
  out = result;
  return true;
}

bool parseBool(std::string_view text, bool& out) {
  const std::string s = upper(std::string(trim(text)));
  if (s == "TRUE" || s == "T" || s == "1" || s == "Y" || s == "YES") return out = true, true;
  if (s == "FALSE" || s == "F" || s == "0" || s == "N" || s == "NO") return out = false, true;
  return false;
}

std::string dateTimeText(const platform::DateTime& t) {
  // Milliseconds count as well: half a second past midnight takes the long form.
  if (t.hour == 0 && t.minute == 0 && t.second == 0 && t.millisecond == 0)
    return t.date.toShortString();
  return t.toString();
}

std::string timeText(const platform::DateTime& t) {
  char buf[16];
  // Milliseconds are cut off, not rounded: 09:05:07.900 gives "09:05:07".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace db::text
