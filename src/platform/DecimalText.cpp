#include "platform/DecimalText.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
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

namespace {

// The rounding through the decimal text: exact for every value, but it
// writes and reads the digits.
double roundedThroughText(double value, int decimals) {
  const RoundedDecimal r = roundShortestDecimal(value, decimals);
  const std::string text = (r.negative ? "-" : "") + r.whole + (r.fraction.empty() ? "" : "." + r.fraction);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  return v;
}

}  // namespace

double roundedShortestDecimal(double value, int decimals) {
  if (!std::isfinite(value)) return 0;
  // Away from a tie the shortest decimal form and the binary value round
  // alike: the form lies within half a unit in the last place of the value
  // and the scaled product within one more, both far below `margin`. Then
  // the scaled value's nearest whole number divided back (a correctly
  // rounded division of two exact numbers) is the double the text reads
  // back as. Near a tie (1.005, whose form rounds up and whose binary value
  // does not), or past the exact whole numbers, the text decides.
  constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  if (decimals < 0) decimals = 0;
  if (decimals < static_cast<int>(std::size(kScales))) {
    const double scale = kScales[decimals];
    const double scaled = std::fabs(value) * scale;
    if (scaled < 0x1p52) {
      const double whole = std::floor(scaled);
      const double rest = scaled - whole;
      const double margin = scaled * 0x1p-44;
      if (std::fabs(rest - 0.5) > margin) {
        const double units = rest > 0.5 ? whole + 1 : whole;
        if (units == 0) return 0;
        return (value < 0 ? -units : units) / scale;
      }
    }
  }
  return roundedThroughText(value, decimals);
}

}  // namespace platform
