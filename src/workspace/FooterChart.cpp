/*
 * Turns dates into bar positions and keeps the bars' labels and quantities in step. Months are one
 * running number, so a year's end needs no special case. Relabelling and zeroing edit a copy of
 * the bars and hand the whole set back.
 */
#include "workspace/FooterChart.h"

#include <string>
#include <vector>

#include "ui/BarChart.h"
#include "workspace/Footer.h"

namespace workspace {

namespace {

constexpr const char* kNamesMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};

// Months counted from year 0: January 2025 is 2025 * 12.
int monthAbsolute(platform::Date d) { return d.year * 12 + d.month - 1; }

std::string nameOfMonth(int absolute, bool withYear) {
  std::string nome = kNamesMonths[absolute % 12];
  if (!withYear) return nome;
  const int yy = absolute / 12 % 100;
  return nome + "/" + (yy < 10 ? "0" : "") + std::to_string(yy);
}

}  // namespace

int MonthOfChart(platform::Date today_, platform::Date data) {
  const int firstOne = monthAbsolute(today_.addDays(-kLimitsPeriods[2]));
  const int i = monthAbsolute(data) - firstOne;
  // Only the month counts: on 15 March 2025 the span starts on 14 March 2024, yet 1 March 2024
  // still gives bar 0.
  return i >= 0 && i <= monthAbsolute(today_) - firstOne ? i : -1;
}

void NameMonths(ui::BarChart& chartControl, platform::Date today_) {
  const int firstOne = monthAbsolute(today_.addDays(-kLimitsPeriods[2]));
  const int months = monthAbsolute(today_) - firstOne + 1;
  std::vector<ui::BarChart::Bar> chartBars = chartControl.bars();
  // Quantities stay by position, not by month, so they remain right only while the first month is
  // unchanged.
  chartBars.resize(static_cast<std::size_t>(months));
  for (int i = 0; i < months; ++i) {
    // The first and the last month share a name when the span has 13.
    const bool repeated = months > 12 && (i < months - 12 || i >= 12);
    // On 1 March 2025 there are 14 months, and bars 0, 1, 12 and 13 read fev/24, mar/24, fev/25
    // and mar/25.
    chartBars[static_cast<std::size_t>(i)].label = nameOfMonth(firstOne + i, repeated);
  }
  chartControl.setUnit(std::string(kUnitChart));
  chartControl.setBars(std::move(chartBars));
}

void ZeroChart(ui::BarChart& chartControl) {
  std::vector<ui::BarChart::Bar> chartBars = chartControl.bars();
  for (auto& b : chartBars) b.value = 0;
  chartControl.setBars(std::move(chartBars));
}

void CopyChart(const ui::BarChart& de, ui::BarChart& para) {
  para.setUnit(de.unit());
  para.setBars(de.bars());
}

}  // namespace workspace
