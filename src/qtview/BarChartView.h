#pragma once
// The view of a bar chart (ui::BarChart) in the Qt front end.
#include <memory>

namespace ui {
class Control;
}

namespace qtview {

class ControlView;
class FormView;

std::unique_ptr<ControlView> makeBarChartView(FormView& form, ui::Control& control);

}  // namespace qtview
