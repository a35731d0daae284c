/*
 * Replaces labels and series together, and clearing takes the same path with empty lists.
 */
#include "ui/LineChart.h"

#include <stdexcept>

#include "ui/Form.h"

namespace ui {

LineChart::LineChart(Form& form, std::string name) : Control(form, std::move(name), ControlKind::LineChart) {}

void LineChart::setData(std::vector<std::string> labels, std::vector<Series> series) {
  // Every series is checked before a member is assigned, so a throw keeps the old data: two values
  // for three labels throws.
  for (const Series& s : series)
    if (s.values.size() != labels.size())
      throw std::invalid_argument("series " + s.name + " of chart " + name() + " holds " +
                                  std::to_string(s.values.size()) + " values for " + std::to_string(labels.size()) +
                                  " labels");
  labels_ = std::move(labels);
  series_ = std::move(series);
  changed();
}

void LineChart::clear() { setData({}, {}); }

}  // namespace ui
