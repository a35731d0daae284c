#pragma once
// The monthly sales chart of the main window's footers, drawn from the
// window model: a panel whose name begins with "grVendas", holding one
// hidden label per month (caption: the month's quantity; hint: the month's
// name, empty for no month), oldest first; the panel's caption is the
// title. The view draws a bar per month, scaled to the largest, with the
// month's initial below it and the whole series in its tooltip. It decides
// nothing about the figures.
#include <memory>

namespace ui {
class Control;
}

namespace qtview {

class ControlView;
class FormView;

// Whether the control is such a chart panel.
bool isSalesChart(const ui::Control& control);

std::unique_ptr<ControlView> makeSalesChartView(FormView& form, ui::Control& control);

}  // namespace qtview
