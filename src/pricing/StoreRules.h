#pragma once
// The store rule sets: each store's own factory value and sale-side rates
// (ICMS, PIS and Cofins, IRPJ, CSLL, Previdência), run between the shared
// steps of the cost build-up in one fixed order. Ten rule sets serve the
// thirteen stores (two of them share the name "CalcularRd"); they are data
// (StoreRules.cpp), one row per rule set.
#include <string_view>

namespace workspace {
class TFormPrincipal;
}

namespace pricing {

// The name of the rule set a store code runs ("CalcularBravon" for
// "BRAVON", "CalcularRd" for "RDP-1" ...); nullptr for any text that is not
// one of the thirteen codes (exact, case-sensitive).
const char* ruleSetNameOf(std::string_view store);

// One calculation run: nothing when eCodigo holds no code above 0; else the
// rule set of the store in eLojas, or, when no store matches, the message
// "Não foi definido cálculos para essa loja.... " CR "Favor entrar em
// contato com TI". A run that cannot be made (a 30-day price not above 0, a
// division by zero, a result that is not finite, any other error) shows no
// box: its results show that they could not be calculated and the window
// keeps the reason (CalculationFailure.h). Never throws.
void CalcularPrecos(workspace::TFormPrincipal& w);

}  // namespace pricing
