#pragma once
// The change of each calculated price against the current one ("Atual"),
// shown beside the calculated price: "+12,5%", coloured when it moves more
// than kNotableChange percent either way; empty without a current price.
#include <string>

#include "ui/Color.h"

namespace workspace {
class TFormPrincipal;
}

namespace pricing {

inline constexpr double kNotableChange = 10;

struct PriceChange {
  std::string text;  // "" when there is no current (or no calculated) price
  ui::Color color = ui::colors::Black;
};

// "+12,5%" for 112.50 against 100, red above +kNotableChange, green below
// -kNotableChange; "" when either price is 0.
PriceChange priceChange(double calculated, double current);

// Writes the six change labels from the window's calculated and current
// prices.
void showPriceChanges(workspace::TFormPrincipal& w);

}  // namespace pricing
