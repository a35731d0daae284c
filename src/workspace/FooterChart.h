#pragma once
// The monthly sales chart of a footer, as the window model holds it: a bar
// chart (ui::BarChart, "unidades") with one bar per calendar month of the
// footer's 366 days, oldest first (a span of 366 days covers 13 or 14
// calendar months). A bar's label is the month's three letters ("mar"),
// with the year where the chart holds that month twice ("dez/25" ...
// "dez/26"); its value is the month's quantity. The form file declares the
// charts (grVendas, and one in each block of the general footer). Front ends
// draw the bars; the chart has no rule of its own.
//
// The quantities are those of the grid's family columns: every sale that is
// not a transfer, of a code below 9 000 000, in the month of its order. So
// the bars of a footer add up to its "Total" of the 366 days.
#include <string_view>

#include "platform/Date.h"

namespace ui {
class BarChart;
}  // namespace ui

namespace workspace {

// The unit of the bars' values.
inline constexpr std::string_view kUnitChart = "unidades";

// The chart's bar of a sale's date for a footer of `hoje`: 0 for the month
// of hoje minus 366 days, up to the month of hoje; -1 outside.
int MonthOfChart(platform::Date today_, platform::Date data);

// Gives the chart the months of a footer of `hoje`, keeping the quantity of
// each bar that stays (the chain's total adds store after store).
void NameMonths(ui::BarChart& chartControl, platform::Date today_);

// Sets every month's quantity to 0.
void ZeroChart(ui::BarChart& chartControl);

// Copies the months and quantities of one chart into another.
void CopyChart(const ui::BarChart& de, ui::BarChart& para);

}  // namespace workspace
