/*
 * Turns numbers into pt-BR label texts by a picture and reads such texts back. Formatting rounds
 * first, then trims, pads and groups the digits as text; reading removes the dots, turns the comma
 * into a point and parses the rest.
 */
#include "workspace/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/DecimalText.h"
#include "workspace/TFormPrincipal.h"

namespace workspace {

std::string FormatNumber(double value, const std::string& picture) {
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

  const platform::RoundedDecimal r = platform::roundShortestDecimal(value, decimals);
  std::string ip = r.whole, fp = r.fraction;
  const bool zero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
  if (zero && !anyZero) return "";
  // Optional decimals ('#') drop trailing zeros down to the '0' count.
  while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
  // Without a '0' before the point a lone zero is dropped: 0.5 with "#.00" gives ",50".
  if (ip == "0" && minInt == 0) ip.clear();
  while (static_cast<int>(ip.size()) < minInt) ip.insert(0, "0");
  if (thousands) {
    // Going from right to left keeps the positions still to come valid: "1234567" gets a dot at 4,
    // then at 1, giving "1.234.567".
    for (int i = static_cast<int>(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, ".");
  }
  std::string out = ip;
  if (!fp.empty()) out += "," + fp;
  if (r.negative) out.insert(0, "-");
  return out;
}

std::string TFormPrincipal::TirarPontos(const std::string& text) {
  // An empty text becomes a zero that TextoParaValor can parse.
  if (text.empty()) return "0,00";
  std::string out;
  for (char c : text)
    if (c != '.') out += c;
  return out;
}

// "1.234,50" becomes "1234,50", then "1234.50", and gives 1234.5. Any dot counts as a thousands
// dot, so "2.5" gives 25.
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
  // A text such as "12x" or "1e3" leaves characters over and gives 0, as do overflow and "inf".
  // The caller cannot tell these from a real 0.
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
