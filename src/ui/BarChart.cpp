/*
 * Keeps the bars and unit handed in and reports each set, even when the value is unchanged.
 */
#include "ui/BarChart.h"

#include "ui/Form.h"

namespace ui {

BarChart::BarChart(Form& form, std::string name) : Control(form, std::move(name), ControlKind::BarChart) {}

void BarChart::setBars(std::vector<Bar> bars) {
  bars_ = std::move(bars);
  changed();
}

void BarChart::setUnit(std::string unit) {
  unit_ = std::move(unit);
  changed();
}

}  // namespace ui
