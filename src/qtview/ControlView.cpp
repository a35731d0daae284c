/*
 * Carries the state that control kinds share from the window model to their Qt widgets, and picks
 * the view class for each kind. A view is constructed first, then create() makes its widget and
 * registers it with the FormView; each later render() writes the common properties and then calls
 * the kind's own renderState().
 */
#include "qtview/ControlView.h"

#include <QPalette>

#include "qtview/Convert.h"
#include "qtview/FormView.h"

namespace qtview {

ControlView::ControlView(FormView& form, ui::Control& control) : form_(form), control_(control) {}

ControlView::~ControlView() = default;

// Kept apart from the constructor because createWidget is virtual and pure here: the derived view
// must be fully constructed before it is called.
void ControlView::create(QWidget* parent) {
  widget_ = createWidget(parent);
  // A popup menu's view makes no widget, so there is nothing to set up or register.
  if (!widget_) return;
  widget_->setObjectName(toQString(control_.name()));
  widget_->setContextMenuPolicy(Qt::NoContextMenu);
  widget_->setAcceptDrops(false);
  form_.adoptWidget(widget_, *this);
}

// By default the widget handles just the navigation keys; views override this to claim more or
// none.
bool ControlView::editsNatively(const ModelKey& key) const { return isNavigationKey(key.key); }

bool ControlView::paintsBackground() const { return true; }

// Does nothing once the FormView has no form. The common part comes first, so a kind's renderState
// can adjust what it set.
void ControlView::render() {
  if (!form_.form()) return;
  if (widget_) renderCommon();
  renderState();
}

void ControlView::renderCommon() {
  QWidget& w = *widget_;
  const ui::Geometry& g = control_.geometry();
  if (control_.alignTop() && w.parentWidget()) {
    // Docked across the top of its container, below the docked siblings
    // created before it.
    int top = 0;
    const ui::Control* parent = control_.parent();
    // With docked siblings 30 and 20 high before this control, top becomes 50. Hidden ones take no
    // room, and the loop stops at the control itself, so later siblings don't count. A control
    // without a parent stays at 0.
    for (ui::Control* c : parent ? parent->children() : std::vector<ui::Control*>{}) {
      if (c == &control_) break;
      if (c->alignTop() && c->visible()) top += c->geometry().height;
    }
    w.setGeometry(0, top, w.parentWidget()->width(), g.height);
  } else {
    w.setGeometry(g.left, g.top, g.width, g.height);
  }
  w.setEnabled(control_.enabled());
  w.setVisible(control_.visible());
  w.setToolTip(toQString(control_.hint()));

  QPalette p = w.palette();
  const QColor font = toQColor(control_.fontColor());
  // The disabled group is left out here because it gets its own grey text below.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::WindowText, font);
    p.setColor(group, QPalette::Text, font);
    p.setColor(group, QPalette::ButtonText, font);
  }
  if (paintsBackground()) {
    // darker(112) divides the brightness by 1.12, so a white field turns to about 228 of 255 when
    // disabled.
    const QColor back = toQColor(control_.color());
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Window, back);
    // A disabled control looks disabled: its background greyed (a white
    // field otherwise looks as if it took typing) and its text dimmed.
    p.setColor(QPalette::Disabled, QPalette::Base, back.darker(112));
    p.setColor(QPalette::Disabled, QPalette::Window, back.darker(112));
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
  w.setPalette(p);
  // Views that return false from paintsBackground let their container show through or draw their
  // own background.
  w.setAutoFillBackground(paintsBackground());

  // Starts from the widget's current font so that family and size survive, and sets it only when
  // the weight differs.
  QFont f = w.font();
  if (f.bold() != control_.bold()) {
    f.setBold(control_.bold());
    w.setFont(f);
  }
}

}  // namespace qtview

#include "qtview/ControlViews.h"
#include "qtview/BarChartView.h"
#include "qtview/LineChartView.h"

namespace qtview {

// The caller owns the returned view, which has no widget until create() runs.
std::unique_ptr<ControlView> makeControlView(FormView& form, ui::Control& control) {
  switch (control.kind()) {
    case ui::ControlKind::Edit: return std::make_unique<LineEditView>(form, control);
    case ui::ControlKind::NumericEdit: return std::make_unique<NumericEditView>(form, control);
    case ui::ControlKind::LabeledEdit: return std::make_unique<LabeledEditView>(form, control);
    case ui::ControlKind::DatePicker: return std::make_unique<DatePickerView>(form, control);
    case ui::ControlKind::ComboBox: return std::make_unique<ComboBoxView>(form, control);
    // Both kinds share one view, which chooses the widget by kind in createWidget.
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::RadioButton: return std::make_unique<CheckBoxView>(form, control);
    case ui::ControlKind::Button: return std::make_unique<ButtonView>(form, control);
    case ui::ControlKind::Label: return std::make_unique<LabelView>(form, control);
    case ui::ControlKind::Panel: return std::make_unique<PanelView>(form, control);
    case ui::ControlKind::GroupBox: return std::make_unique<GroupBoxView>(form, control);
    case ui::ControlKind::ScrollBox: return std::make_unique<ScrollBoxView>(form, control);
    case ui::ControlKind::SpinEdit: return std::make_unique<SpinEditView>(form, control);
    case ui::ControlKind::DataGrid: return std::make_unique<DataGridView>(form, control);
    case ui::ControlKind::PopupMenu: return std::make_unique<PopupMenuView>(form, control);
    case ui::ControlKind::BarChart: return makeBarChartView(form, control);
    case ui::ControlKind::LineChart: return makeLineChartView(form, control);
  }
  // Reached only by a kind value that no case names; it gets a view without a widget, so nothing
  // is shown and the result is never null.
  return std::make_unique<PopupMenuView>(form, control);
}

}  // namespace qtview
