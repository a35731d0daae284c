#pragma once
// The view of a line chart (ui::LineChart) in the Qt front end.
#include <memory>

namespace ui {
class Control;
}

namespace qtview {

class ControlView;
class FormView;

std::unique_ptr<ControlView> makeLineChartView(FormView& form, ui::Control& control);

}  // namespace qtview
