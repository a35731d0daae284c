#include "batch/ImportChecks.h"

#include <cmath>
#include <limits>

#include "batch/BatchWrites.h"
#include "platform/Utf8.h"

namespace batch {

namespace {

// A number as the import shows cell values (decimal comma).
std::string numero(double v) { return sheet::CellValue::fromNumber(v).asText(); }

bool inteiro(const std::string& s, long long& v) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  if (i == s.size() || s.size() - i > 18) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  v = std::stoll(s);
  return true;
}

}  // namespace

std::string LugarDaCelula::texto() const {
  return "planilha \"" + aba + "\", coluna " + coluna + ", linha " + std::to_string(linha);
}

void ConferirLargura(const LugarDaCelula& lugar, const std::string& texto, const std::string& campo, int largura) {
  const std::size_t n = platform::utf8Length(texto);
  if (n <= static_cast<std::size_t>(largura)) return;
  throw ImportCellError("Na " + lugar.texto() + ", o texto \"" + texto + "\" tem " + std::to_string(n) +
                        " caracteres, mais do que os " + std::to_string(largura) + " que o campo " + campo +
                        " da lista guarda.");
}

void ConferirFlag(const LugarDaCelula& lugar, const std::string& texto, const std::string& campo) {
  if (texto.empty()) return;
  long long v = 0;
  if (!inteiro(texto, v) || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw ImportCellError("Na " + lugar.texto() + ", o valor \"" + texto + "\" não serve para o " + campo +
                          ": um flag é um número inteiro (de " +
                          std::to_string(std::numeric_limits<std::int32_t>::min()) + " a " +
                          std::to_string(std::numeric_limits<std::int32_t>::max()) + ").");
}

void ConferirCelulaDePreco(const LugarDaCelula& lugar, const sheet::CellValue& v) {
  if (!v.isNumber() || v.shown() == sheet::CellValue::Shown::Plain) return;
  const bool data = v.shown() == sheet::CellValue::Shown::Date;
  throw ImportCellError("Na " + lugar.texto() + ", a célula está formatada como " +
                        (data ? "data" : "porcentagem") + " (" + (data ? "número de série " : "valor ") +
                        numero(v.number()) + "), não como um preço: formate-a como número.");
}

void ConferirPreco(const LugarDaCelula& lugar, double preco, bool regra, long long codigo, const std::string& loja) {
  auto recusar = [&](const std::string& como) {
    throw ImportCellError("Na " + lugar.texto() + ", o preço " + numero(preco) + " é grande demais" + como +
                          ": os preços precisam ficar abaixo de 10.000.000.000.000.");
  };
  if (!std::isfinite(preco) || std::fabs(preco) >= kMaiorValor) recusar("");
  if (!regra) return;
  for (double p : PrecosDaRegra(codigo, preco, loja))
    if (!std::isfinite(p) || std::fabs(p) >= kMaiorValor) recusar(" para os preços que a regra calcula dele");
}

}  // namespace batch
