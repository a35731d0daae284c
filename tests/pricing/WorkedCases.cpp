/*
 * Turns a line-based text file into three lists: single formulas, sweeps and sheets. Each line is
 * trimmed, blank lines and those starting with # are skipped, and the first word decides how the
 * rest is read. Formulas and sweeps fit on one line, while a sheet runs over several until its
 * `end`, so the reader keeps a pointer to the open sheet between lines. Anything malformed ends
 * the whole reading through one throwing helper, so a caller gets all the cases or none.
 */
#include "WorkedCases.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pricingtest {

namespace {

[[noreturn]] void badLine(int number, const std::string& line, const std::string& why) {
  throw std::runtime_error("worked cases, line " + std::to_string(number) + " (" + why + "): " + line);
}

// The text must be used up to its last character: "4,80" stops at the comma and is refused, as is
// an empty text. The decimal sign is a point whatever the locale.
double number(const std::string& text, int lineNumber, const std::string& line) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) badLine(lineNumber, line, "not a number: " + text);
  return v;
}

// Characters left over are refused, so "12.5" does not become 12, and a value too large for long
// long fails through `ec`.
long long whole(const std::string& text, int lineNumber, const std::string& line) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) badLine(lineNumber, line, "not a whole number: " + text);
  return v;
}

// Dropping \r lets a file with Windows line ends read the same.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Splits at the first '=', so the text may be empty or hold further '=' signs; blanks around the
// sign stay part of the field or the text.
std::pair<std::string, std::string> assignment(const std::string& text, int lineNumber, const std::string& line) {
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) badLine(lineNumber, line, "FIELD=TEXT expected");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

}  // namespace

std::string shortestText(double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

WorkedCases readWorkedCases(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("worked cases: cannot read " + path);
  WorkedCases all;
  // Null outside a sheet. It points into `all.sheets`, which grows only while this is null, so a
  // reallocation cannot leave it dangling.
  SheetCase* sheet = nullptr;
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    std::string rest;
    // The remainder keeps its inner blanks, which a caption of several words needs.
    std::getline(words, rest);
    rest = trimmed(rest);

    if (sheet) {
      if (keyword == "end") sheet = nullptr;
      else if (keyword == "store") sheet->store = rest;
      else if (keyword == "code") sheet->code = whole(rest, lineNumber, line);
      else if (keyword == "caption") sheet->caption = rest;
      else if (keyword == "nome") sheet->nome = rest;
      else if (keyword == "filo") sheet->filo = rest;
      else if (keyword == "cst-icms") sheet->cstIcms = rest;
      else if (keyword == "origem") sheet->origem = static_cast<int>(whole(rest, lineNumber, line));
      else if (keyword == "ipi-saida") sheet->ipiSaida = number(rest, lineNumber, line);
      else if (keyword == "class") sheet->classId = whole(rest, lineNumber, line);
      else if (keyword == "loaded") sheet->loaded.push_back(assignment(rest, lineNumber, line));
      else if (keyword == "types") sheet->typed.push_back(assignment(rest, lineNumber, line));
      else if (keyword == "shows") sheet->expected.push_back(assignment(rest, lineNumber, line));
      else badLine(lineNumber, line, "unknown word in a sheet");
      continue;
    }

    std::vector<std::string> parts;
    std::istringstream restWords(rest);
    for (std::string w; restWords >> w;) parts.push_back(w);
    if (keyword == "sheet") {
      if (parts.size() != 1) badLine(lineNumber, line, "sheet NAME");
      all.sheets.push_back({});
      sheet = &all.sheets.back();
      sheet->name = parts[0];
    } else if (keyword == "formula") {
      // formula NAME FUNCTION ARGUMENT... = EXPECTED
      if (parts.size() < 5 || parts[parts.size() - 2] != "=") badLine(lineNumber, line, "formula NAME F ARGS = R");
      FormulaCase c;
      c.name = parts[0];
      c.formula = parts[1];
      // For NAME F 10 8 = 25 there are six parts and i takes 2 and 3, which leaves out "=" and the
      // result. The result stays text because it is compared with what shortestText gives.
      for (std::size_t i = 2; i + 2 < parts.size(); ++i) c.arguments.push_back(number(parts[i], lineNumber, line));
      c.expected = parts.back();
      c.line = line;
      all.formulas.push_back(std::move(c));
    } else if (keyword == "sweep") {
      // sweep NAME FUNCTION FIRST_FROM FIRST_TO SECOND_FROM SECOND_TO DIVISOR COUNT = HASH
      if (parts.size() != 10 || parts[8] != "=") badLine(lineNumber, line, "sweep NAME F A B C D DIVISOR COUNT = HASH");
      SweepCase s;
      s.name = parts[0];
      s.formula = parts[1];
      s.firstFrom = whole(parts[2], lineNumber, line);
      s.firstTo = whole(parts[3], lineNumber, line);
      s.secondFrom = whole(parts[4], lineNumber, line);
      s.secondTo = whole(parts[5], lineNumber, line);
      s.divisor = number(parts[6], lineNumber, line);
      s.count = whole(parts[7], lineNumber, line);
      s.expectedHash = parts[9];
      s.line = line;
      all.sweeps.push_back(std::move(s));
    } else {
      badLine(lineNumber, line, "unknown line");
    }
  }
  if (sheet) badLine(lineNumber, raw, "sheet without end");
  return all;
}

}  // namespace pricingtest
