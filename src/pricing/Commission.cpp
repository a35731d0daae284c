#include "pricing/Commission.h"

#include <iterator>

namespace pricing {

namespace {

struct CommissionRange {
  long long upTo;  // last code of the range; the ranges follow each other
  double tyre, bicycle, other, innerTube;
};

// The first range also takes codes below 0, the last one codes above
// 9 999 998. The inner-tube column splits at 7 000 000, the others at
// 8 000 000, hence five rows.
constexpr CommissionRange kRanges[] = {
    {4999999, 3, 3, 5, 3},
    {5999999, 0.5, 0.5, 1, 0.5},
    {6999999, 1, 1, 3, 1},
    {7999999, 1, 1, 3, 2},
    {9999998, 3, 3, 5, 2},
};

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

double CalcularComissao(long long codigo, const std::string& nome, const std::string& classe) {
  const CommissionRange* range = &kRanges[std::size(kRanges) - 1];
  for (const auto& r : kRanges)
    if (codigo <= r.upTo) {
      range = &r;
      break;
    }
  const bool tyre = has(nome, "PNEU");
  const bool bicycle = has(nome, "BICICLETA") && (has(classe, "BICICLETA") || has(classe, "KIT"));
  double percentage = tyre ? range->tyre : bicycle ? range->bicycle : range->other;
  if (has(nome, "CAMARA")) percentage = range->innerTube;
  return percentage;
}

}  // namespace pricing
