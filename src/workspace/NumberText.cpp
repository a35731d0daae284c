#include "workspace/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "workspace/TFormPrincipal.h"

namespace workspace {

namespace {

// The digits of |value| rounded half away from zero to `decimals`, as
// "int.frac", taken from the shortest decimal text that reads back as the
// same double (so 2.675, stored as 2.67499999..., rounds as the 2.675 a
// person typed). Locale-independent.
std::string roundedDigits(double value, int decimals, bool& negative) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, res.ptr);  // "-d.dddde+XX"
  negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  auto e = s.find('e');
  std::string mantissa = s.substr(0, e);
  int exponent = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  int pointPos = 1 + exponent;  // digits before the decimal point
  while (pointPos <= 0) {
    digits.insert(0, "0");
    ++pointPos;
  }
  while (static_cast<int>(digits.size()) < pointPos + decimals + 1) digits += '0';
  const int keep = pointPos + decimals;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(0, "1");
      ++pointPos;
    }
  }
  std::string ip = digits.substr(0, pointPos), fp = digits.substr(pointPos);
  while (ip.size() > 1 && ip[0] == '0') ip.erase(0, 1);
  return ip + (decimals > 0 ? "." + fp : "");
}

}  // namespace

std::string FormatarNumero(double value, const std::string& picture) {
  auto dot = picture.find('.');
  std::string intPic = picture.substr(0, dot);
  std::string fracPic = dot == std::string::npos ? "" : picture.substr(dot + 1);
  int decimals = static_cast<int>(fracPic.size());
  bool thousands = intPic.find(',') != std::string::npos;
  int minInt = 0;
  for (char c : intPic) minInt += c == '0';
  int minFrac = 0;
  for (char c : fracPic) minFrac += c == '0';
  bool anyZero = picture.find('0') != std::string::npos;

  bool negative = false;
  std::string r = roundedDigits(value, decimals, negative);
  std::string ip = r.substr(0, r.find('.'));
  std::string fp = r.find('.') == std::string::npos ? "" : r.substr(r.find('.') + 1);
  bool zero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
  if (zero && !anyZero) return "";
  // Optional decimals ('#') drop trailing zeros down to the '0' count.
  while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
  if (ip == "0" && minInt == 0) ip.clear();
  while (static_cast<int>(ip.size()) < minInt) ip.insert(0, "0");
  if (thousands) {
    for (int i = static_cast<int>(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, ".");
  }
  std::string out = ip;
  if (!fp.empty()) out += "," + fp;
  if (negative && !zero) out.insert(0, "-");
  return out;
}

std::string TFormPrincipal::TirarPontos(const std::string& text) {
  if (text.empty()) return "0,00";
  std::string out;
  for (char c : text)
    if (c != '.') out += c;
  return out;
}

double TFormPrincipal::TextoParaValor(const std::string& text) {
  std::string s = TirarPontos(text);
  for (char& c : s)
    if (c == ',') c = '.';
  // The whole text must be one number; blanks around it are allowed.
  auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  auto last = s.find_last_not_of(' ');
  const char* begin = s.data() + first;
  const char* end = s.data() + last + 1;
  if (*begin == '+') ++begin;
  double v = 0;
  auto res = std::from_chars(begin, end, v, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) return 0;
  return v;
}

std::string TFormPrincipal::SoDigitos(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

}  // namespace workspace
