/*
 * Vets cells of the imported spreadsheet and throws ImportCellError, with a message that opens
 * with the cell's place, at the first thing wrong. The checks keep no state and differ in what
 * they take: extracted text for widths and flags, the raw cell for codes, quantities and price
 * formats, the parsed number for price size. CheckCode and CheckQuantity share notWhole, which
 * returns its complaint as text, and then add their own range. A price needs both of its checks,
 * because the parsed number no longer shows that the cell was a date or a percentage.
 */
#include "batch/ImportChecks.h"

#include <cmath>
#include <limits>

#include "batch/BatchWrites.h"
#include "platform/Utf8.h"

namespace batch {

namespace {

// A number as the import shows cell values (decimal comma).
std::string numberText(double v) { return sheet::CellValue::fromNumber(v).asText(); }

// Accepts an optional sign followed by digits only, so blanks and an empty text fail. The limit of
// 18 digits, leading zeros included, keeps std::stoll from overflowing. On false, v is left as it
// was.
bool integer(const std::string& s, long long& v) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  if (i == s.size() || s.size() - i > 18) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  v = std::stoll(s);
  return true;
}

}  // namespace

std::string PlaceOfCell::texto() const {
  return "planilha \"" + tab + "\", coluna " + columnName + ", linha " + std::to_string(line);
}

void CheckWidth(const PlaceOfCell& place, const std::string& texto, const std::string& fieldName, int fieldWidth) {
  // The width is compared in characters, not bytes: "ÇÃO" counts 3 although UTF-8 stores it in 5
  // bytes.
  const std::size_t n = platform::utf8Length(texto);
  if (n <= static_cast<std::size_t>(fieldWidth)) return;
  throw ImportCellError("Na " + place.texto() + ", o texto \"" + texto + "\" tem " + std::to_string(n) +
                        " caracteres, mais do que os " + std::to_string(fieldWidth) + " que o campo " + fieldName +
                        " da lista guarda.");
}

void CheckFlag(const PlaceOfCell& place, const std::string& texto, const std::string& fieldName) {
  if (texto.empty()) return;
  long long v = 0;
  // The text is not trimmed here, so " 5" is refused as a flag, while notWhole accepts it for a
  // code or quantity.
  if (!integer(texto, v) || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw ImportCellError("Na " + place.texto() + ", o valor \"" + texto + "\" não serve para o " + fieldName +
                          ": um flag é um número inteiro (de " +
                          std::to_string(std::numeric_limits<std::int32_t>::min()) + " a " +
                          std::to_string(std::numeric_limits<std::int32_t>::max()) + ").");
}

void CheckCellOfPrice(const PlaceOfCell& place, const sheet::CellValue& v) {
  // A text cell passes whatever it holds; only the format of a number is judged here.
  if (!v.isNumber() || v.shown() == sheet::CellValue::Shown::Plain) return;
  const bool data = v.shown() == sheet::CellValue::Shown::Date;
  throw ImportCellError("Na " + place.texto() + ", a célula está formatada como " +
                        (data ? "data" : "porcentagem") + " (" + (data ? "número de série " : "valor ") +
                        numberText(v.number()) + "), não como um preço: formate-a como número.");
}

namespace {

// What a cell that must hold a whole number holds instead, or "" when it is
// one (its value in `v`).
std::string notWhole(const sheet::CellValue& c, long long& v) {
  if (c.isNumber()) {
    if (c.shown() == sheet::CellValue::Shown::Date) return "uma data (número de série " + numberText(c.number()) + ")";
    if (c.shown() == sheet::CellValue::Shown::Percent) return "uma porcentagem (valor " + numberText(c.number()) + ")";
    const double n = c.number();
    // The isfinite test is needed because an infinity equals its own trunc and would otherwise
    // pass as whole.
    if (!std::isfinite(n) || n != std::trunc(n)) return "o número " + numberText(n) + ", que não é inteiro";
    // 9e15 lies just below 2^53, up to which a double holds every whole number exactly, so the
    // cast that follows is in range and loses nothing.
    if (std::fabs(n) > 9e15) return "o número " + numberText(n) + ", grande demais";
    v = static_cast<long long>(n);
    return "";
  }
  // Only a copy is trimmed; the complaint quotes the cell's text with its blanks.
  std::string t = c.asText();
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(t.begin());
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  if (integer(t, v)) return "";
  return "o texto \"" + c.asText() + "\"";
}

}  // namespace

std::int32_t CheckCode(const PlaceOfCell& place, const sheet::CellValue& v) {
  if (v.isEmpty()) return 0;
  long long code = 0;
  std::string wrong = notWhole(v, code);
  // code has a meaning only while wrong is empty. The range test must precede the narrowing cast:
  // 2147483648 would not fit the 32-bit result.
  if (wrong.empty() && (code < 0 || code > std::numeric_limits<std::int32_t>::max()))
    wrong = "o número " + std::to_string(code) + ", fora dos códigos possíveis";
  if (!wrong.empty())
    throw ImportCellError("Na " + place.texto() + ", o código é " + wrong +
                          ": um código é um número inteiro (sem casas decimais).");
  return static_cast<std::int32_t>(code);
}

std::string CheckQuantity(const PlaceOfCell& place, const sheet::CellValue& v) {
  if (v.isEmpty()) return "";
  long long quantity = 0;
  std::string wrong = notWhole(v, quantity);
  if (wrong.empty() && (quantity < 0 || quantity > kLargestQuantity))
    wrong = "o número " + std::to_string(quantity) + ", fora do intervalo";
  if (!wrong.empty())
    throw ImportCellError("Na " + place.texto() + ", a quantidade é " + wrong +
                          ": uma quantidade é um número inteiro de 0 a " + std::to_string(kLargestQuantity) + ".");
  // Written from the number rather than the cell's text, so a text cell "+007" gives "7".
  return std::to_string(quantity);
}

void RefuseBlankCode(const PlaceOfCell& place, int linesAfter) {
  throw ImportCellError("Na " + place.texto() + ", o código está vazio, mas há " + std::to_string(linesAfter) +
                        (linesAfter == 1 ? " linha" : " linhas") +
                        " depois dela: preencha o código ou apague a linha (a importação parou aqui).");
}

void CheckPrice(const PlaceOfCell& place, double preco, bool rule, long long codigo, const std::string& loja) {
  auto refuse = [&](const std::string& como) {
    throw ImportCellError("Na " + place.texto() + ", o preço " + numberText(preco) + " é grande demais" + como +
                          ": os preços precisam ficar abaixo de 10.000.000.000.000.");
  };
  // refuse always throws, so PricesOfRule is never called with a price that is not finite or is
  // already too large.
  if (!std::isfinite(preco) || std::fabs(preco) >= kLargestValue) refuse("");
  if (!rule) return;
  // A price within the bound can still derive one beyond it: under the ordinary rule 9.8e12 passes
  // the first test, but level 4 at x + 5 % is 1.029e13 and is refused.
  for (double p : PricesOfRule(codigo, preco, loja))
    if (!std::isfinite(p) || std::fabs(p) >= kLargestValue) refuse(" para os preços que a regra calcula dele");
}

}  // namespace batch
