// Where the events of the Qt form window's control widgets go (keys,
// input method, mouse, wheel, context menu), and the person's closing of
// the window.
#include "qtview/FormView.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "qtview/ControlView.h"

namespace qtview {

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  auto it = widgetViews_.find(watched);
  if (it == widgetViews_.end() || !form_) return QWidget::eventFilter(watched, event);
  ControlView& view = *it->second;
  switch (event->type()) {
    case QEvent::KeyPress:
      // A key an in-place editor (a grid cell's) let pass on its way up is
      // the editor's business, not a key of this control.
      if (typedInEditor(static_cast<QWidget*>(watched))) return false;
      return handleKey(&view, watched, *static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
      if (view.modelEditsText()) {
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        if (!commit.isEmpty()) typeIntoModel(commit);
        return true;
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return handleMousePress(view, static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      return handleMouseRelease(view, watched, *static_cast<QMouseEvent*>(event));
    case QEvent::Wheel: {
      // A list, a date or a spin edit under the mouse changes only while it
      // has the focus; otherwise, and over every other control, the wheel
      // scrolls what holds the control.
      const ui::ControlKind kind = view.control().kind();
      if (kind == ui::ControlKind::ScrollBox || kind == ui::ControlKind::DataGrid) return false;  // they scroll
      const bool turnsValue = kind == ui::ControlKind::ComboBox || kind == ui::ControlKind::DatePicker ||
                              kind == ui::ControlKind::SpinEdit;
      if (turnsValue && form_->focused() == &view.control()) return false;
      if (view.widget()) scrollAround(*view.widget(), *static_cast<QWheelEvent*>(event));
      return true;
    }
    case QEvent::ContextMenu:
      // The control's own menu, if the model gives it one; never the
      // widget's (a paste from it would bypass the model).
      if (ui::PopupMenu* menu = view.control().popupMenu()) {
        const QPoint at = static_cast<QWidget*>(watched)->mapTo(canvas_, static_cast<QContextMenuEvent*>(event)->pos());
        act([menu, at] { menu->popup(at.x(), at.y()); });
      }
      return true;
    case QEvent::DragEnter:
    case QEvent::Drop: return true;
    default: return QWidget::eventFilter(watched, event);
  }
}

void FormView::closeEvent(QCloseEvent* event) {
  if (!form_) {
    event->accept();
    return;
  }
  // The person closes the window: the model decides (its close event runs,
  // and it hides the form, which hides this window). The close succeeds
  // when the model hid the form, so that quitting the application is not
  // held up by a window that has in fact gone.
  act([this] { form_->close(); });
  if (form_ && form_->visible())
    event->ignore();
  else
    event->accept();
}

}  // namespace qtview
