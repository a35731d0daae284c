#include "pricing/Commission.h"

#include <iterator>

#include "stores/ProductFamily.h"

namespace pricing {

namespace {

using stores::Family;

struct CommissionRange {
  long long upTo;  // last code of the range; the ranges follow each other
  double tyre, bicycle, other, innerTube;
};

// The first range also takes codes below 0 (and every ordinary code), the
// last one codes above the last rated code. The inner-tube column splits at
// the 70 000 family, the others at the 80 000 family, hence five rows.
constexpr CommissionRange kRanges[] = {
    {stores::lastCode(Family::Ordinary), 3, 3, 5, 3},
    {stores::lastCode(Family::T50000), 0.5, 0.5, 1, 0.5},
    {stores::lastCode(Family::T60000), 1, 1, 3, 1},
    {stores::lastCode(Family::T70000), 1, 1, 3, 2},
    {stores::kLastRatedCode, 3, 3, 5, 2},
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
