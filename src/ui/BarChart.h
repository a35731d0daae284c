#pragma once
// A bar chart: a title (the caption), the unit its values count
// ("unidades"), and one bar per entry, each with its label and value, in
// the order drawn. The model holds the figures only; a front end draws the
// bars, scaled to the largest, with each bar's label and value.
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class BarChart : public Control {
 public:
  struct Bar {
    std::string label;  // "jan", "dez/25"
    double value = 0;
    bool operator==(const Bar&) const = default;
  };

  BarChart(Form& form, std::string name);

  const std::vector<Bar>& bars() const { return bars_; }
  // Replaces every bar and tells the form's observers.
  void setBars(std::vector<Bar> bars);
  const std::string& unit() const { return unit_; }
  void setUnit(std::string unit);

  bool canFocus() const override { return false; }

 private:
  std::vector<Bar> bars_;
  std::string unit_;
};

}  // namespace ui
