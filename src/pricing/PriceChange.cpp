/*
 * Turns pairs of calculated and current prices into short percentage texts with a colour.
 * showPriceChanges reads the fields and writes the labels, while priceChange does the arithmetic
 * without touching the window.
 */
#include "pricing/PriceChange.h"

#include <cmath>

#include "ui/Controls.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

PriceChange priceChange(double calculated, double current) {
  PriceChange change;
  // Also keeps a zero current price out of the division below; the default result is empty text in
  // black.
  if (calculated == 0 || current == 0) return change;
  const double percent = (calculated - current) / current * 100;
  const std::string number = ui::NumericEdit::format(percent, ui::NumericEdit::Type::Float, 1);
  // Decided on the formatted text, so a rise too small to show gets no plus: 100.04 against 100
  // reads "0,0%".
  const bool rise = number != "0,0" && number.front() != '-';
  change.text = (rise ? "+" : "") + number + "%";
  // A change shown as "+10,0%" is not more than 10 %.
  const double shown = std::round(percent * 10) / 10;
  // 110.04 against 100 is 10.04 %, which rounds to 10.0 and stays black; 110.06 rounds to 10.1 and
  // turns red.
  if (shown > kNotableChange) change.color = ui::colors::Red;
  if (shown < -kNotableChange) change.color = ui::colors::Green;
  return change;
}

void showPriceChanges(workspace::TFormPrincipal& w) {
  const struct {
    ui::NumericEdit* calculated;
    ui::NumericEdit* current;
    ui::Label* change;
  } rows[] = {
      {w.VlCalculado1, w.vlAtual1, w.lblVariacao1}, {w.VlCalculado2, w.vlAtual2, w.lblVariacao2},
      {w.VlCalculado3, w.vlAtual3, w.lblVariacao3}, {w.VlCalculado4, w.vlAtual4, w.lblVariacao4},
      {w.VlBalcao5, w.VlAtual5, w.lblVariacao5},    {w.VlBalcao6, w.VlAtual6, w.lblVariacao6},
  };
  for (const auto& row : rows) {
    // The form's controls are found after its file is loaded, and loading
    // it already writes values.
    if (!row.calculated || !row.current || !row.change) continue;
    const PriceChange change = priceChange(row.calculated->value(), row.current->value());
    row.change->setCaption(change.text);
    row.change->setFontColor(change.color);
  }
}

}  // namespace pricing
