#include "platform/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform {

RoundedDecimal roundShortestDecimal(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  const std::size_t places = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
  // The shortest fixed-point text that reads back as the value.
  char buf[400];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  const std::string shortest = ec == std::errc() ? std::string(buf, end) : std::string("0");
  const std::size_t point = shortest.find('.');
  std::string digits = shortest.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : shortest.substr(point + 1);
  // Half away from zero: the first dropped digit decides.
  const bool up = fraction.size() > places && fraction[places] >= '5';
  fraction.resize(places, '0');
  digits += fraction;
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  RoundedDecimal r;
  r.fraction = digits.substr(digits.size() - places);
  r.whole = digits.substr(0, digits.size() - places);
  const std::size_t firstNonZero = r.whole.find_first_not_of('0');
  r.whole = firstNonZero == std::string::npos ? "0" : r.whole.substr(firstNonZero);
  r.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  return r;
}

double roundedShortestDecimal(double value, int decimals) {
  const RoundedDecimal r = roundShortestDecimal(value, decimals);
  const std::string text = (r.negative ? "-" : "") + r.whole + (r.fraction.empty() ? "" : "." + r.fraction);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  return v;
}

}  // namespace platform
