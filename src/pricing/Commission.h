#pragma once
// The sales commission percentage stored with every price change.
#include <string>

namespace pricing {

// Commission percentage of a product code by its family and kind: a tyre
// (nome contains "PNEU"), a bicycle (nome contains "BICICLETA" and classe
// contains "BICICLETA" or "KIT"), anything else; an inner tube (nome
// contains "CAMARA") has its own table. A code outside the table counts as
// the nearest range: below 0 as an ordinary code, above the last rated code
// (stores/ProductFamily.h) as the 80 000 and 90 000 families.
// CalcularComissao(5100000, "PNEU 90/90", "") == 0.5.
double CalcularComissao(long long codigo, const std::string& nome, const std::string& classe);

}  // namespace pricing
