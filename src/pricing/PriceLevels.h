#pragma once
// The price levels derived from the 30-day price: cash, 60 and 90 days by
// code family, the out-of-rule check of the 70 000 family, and the two
// counter prices by store.
namespace workspace {
class TFormPrincipal;
}

namespace pricing {

// Counter factor of a 30-day price (the ByFactor stores of CounterRule.h): 2 below 1,
// 1.5 below 5 ... 1 from 90 up; 0 for a negative price, which no run
// derives from (the batch price writes use this factor too).
double factorCounter(double p2);

// Derives VlCalculado1, 3, 4 and VlBalcao5, 6 from VlCalculado2, each
// written to its field and read back rounded. For a 70 000 code whose
// rounded 30-day price differs from the rounded reference (Preco1_NR less
// 6 %) it asks "Valor fora da regra, deseja continuar?" unless the batch run
// is on; No replaces the 30-day price. A 70 000 code ends with the focus in
// VlCalculado1, its text selected. A 30-day price of zero or below, or a
// level that would not be finite, derives nothing: the five show that they
// are not calculated (CalculationFailure.h).
void CalcularPrecosDerivados(workspace::TFormPrincipal& w);

}  // namespace pricing
