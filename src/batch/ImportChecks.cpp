/*
 * Refuses cell contents that the batch list cannot hold or that would be misread as a price. Each
 * check returns silently when the content passes, and otherwise throws a message built around
 * PlaceOfCell::texto. The import runs them before it appends the row, so a refused cell leaves no
 * half-filled row behind.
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

// Takes an optional sign and then digits alone, without blanks; `v` is written only on success.
bool integer(const std::string& s, long long& v) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Eighteen digits fit in a long long, so std::stoll below cannot overflow. Leading zeros count
  // towards the limit.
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
  // Measured as UTF-8 length, because texto.size() would count an accented letter as two bytes.
  const std::size_t n = platform::utf8Length(texto);
  if (n <= static_cast<std::size_t>(fieldWidth)) return;
  throw ImportCellError("Na " + place.texto() + ", o texto \"" + texto + "\" tem " + std::to_string(n) +
                        " caracteres, mais do que os " + std::to_string(fieldWidth) + " que o campo " + fieldName +
                        " da lista guarda.");
}

void CheckFlag(const PlaceOfCell& place, const std::string& texto, const std::string& fieldName) {
  if (texto.empty()) return;
  long long v = 0;
  // The range is tested after the parse: 2147483648 reads as a whole number but is one above the
  // INTEGER maximum.
  if (!integer(texto, v) || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw ImportCellError("Na " + place.texto() + ", o valor \"" + texto + "\" não serve para o " + fieldName +
                          ": um flag é um número inteiro (de " +
                          std::to_string(std::numeric_limits<std::int32_t>::min()) + " a " +
                          std::to_string(std::numeric_limits<std::int32_t>::max()) + ").");
}

void CheckCellOfPrice(const PlaceOfCell& place, const sheet::CellValue& v) {
  // Texts and empty cells pass, since only a number carries a date or percentage format.
  if (!v.isNumber() || v.shown() == sheet::CellValue::Shown::Plain) return;
  const bool data = v.shown() == sheet::CellValue::Shown::Date;
  throw ImportCellError("Na " + place.texto() + ", a célula está formatada como " +
                        (data ? "data" : "porcentagem") + " (" + (data ? "número de série " : "valor ") +
                        numberText(v.number()) + "), não como um preço: formate-a como número.");
}

void CheckPrice(const PlaceOfCell& place, double preco, bool rule, long long codigo, const std::string& loja) {
  auto refuse = [&](const std::string& como) {
    throw ImportCellError("Na " + place.texto() + ", o preço " + numberText(preco) + " é grande demais" + como +
                          ": os preços precisam ficar abaixo de 10.000.000.000.000.");
  };
  // isfinite is needed besides the bound, because a NaN compares false with it and would pass.
  if (!std::isfinite(preco) || std::fabs(preco) >= kLargestValue) refuse("");
  if (!rule) return;
  // For an ordinary code, 9 600 000 000 000 passes the test above, but level 4 at + 5 % is 10 080
  // 000 000 000 and is refused.
  for (double p : PricesOfRule(codigo, preco, loja))
    if (!std::isfinite(p) || std::fabs(p) >= kLargestValue) refuse(" para os preços que a regra calcula dele");
}

}  // namespace batch
