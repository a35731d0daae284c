#pragma once
// The monthly sales chart of a footer, as the window model holds it: a
// panel whose name begins with "grVendas", with one hidden label per month
// of the footer's 366 days, oldest first, named after the panel and the
// slot ("grVendas_m1" ... "grVendas_m14"). Each label's caption is the
// month's quantity ("#,###,##0", like the quantity cells) and its hint the
// month ("dez/24"); a label with an empty hint is no month (a span of 366
// days covers 13 or 14 calendar months). The panel's caption is the chart's
// title. The form file declares the panels (grVendas, and one in each block
// of the general footer) with their labels. Front ends draw the bars from
// the labels; the chart has no rule of its own.
//
// The quantities are those of the grid's family columns: every sale that is
// not a transfer, of a code below 9 000 000, in the month of its order. So
// the bars of a footer add up to its "Total" of the 366 days.
#include <array>
#include <string_view>

#include "platform/Date.h"

namespace ui {
class Container;
class Control;
}  // namespace ui

namespace workspace {

inline constexpr int kMesesGrafico = 14;
inline constexpr std::string_view kPrefixoGrafico = "grVendas";

// The chart's slot of a sale's date for a footer of `hoje`: 0 for the month
// of hoje minus 366 days, up to the month of hoje; -1 outside.
int MesDoGrafico(platform::Date hoje, platform::Date data);

// Names the months of the chart for `hoje` (hints) and leaves the
// quantities as they are.
void NomearMeses(ui::Container& grafico, platform::Date hoje);

// The month labels of a chart, oldest first.
std::array<ui::Control*, kMesesGrafico> MesesDoGrafico(const ui::Container& grafico);

// Sets every month's quantity to 0.
void ZerarGrafico(ui::Container& grafico);

// Copies the months and quantities of one chart into another, and tells the
// form's observers that the target changed.
void CopiarGrafico(const ui::Container& de, ui::Container& para);

}  // namespace workspace
