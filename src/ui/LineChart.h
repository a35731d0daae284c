#pragma once
// A line chart: a title (the caption), the labels of its points along the
// horizontal axis (oldest first, "12/03/2026"), and one or more series, each
// with its name ("Custo", "30 dias") and one value per label. The model
// holds the figures only; a front end draws each series as a line through
// its points on one shared vertical scale, with a legend of the names.
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class LineChart : public Control {
 public:
  struct Series {
    std::string name;
    std::vector<double> values;  // one per label
    bool operator==(const Series&) const = default;
  };

  LineChart(Form& form, std::string name);

  const std::vector<std::string>& labels() const { return labels_; }
  const std::vector<Series>& series() const { return series_; }
  // Replaces the labels and every series and tells the form's observers.
  // Throws std::invalid_argument when a series does not hold one value per
  // label (nothing changes then).
  void setData(std::vector<std::string> labels, std::vector<Series> series);
  // No point at all: labels and series emptied.
  void clear();

  bool canFocus() const override { return false; }

 private:
  std::vector<std::string> labels_;
  std::vector<Series> series_;
};

}  // namespace ui
