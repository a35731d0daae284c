// The Qt form window's place and size on the screen, and the scrolling
// of its scroll areas: the focused control into view, the wheel over a
// control to what holds it.
#include "qtview/FormView.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWheelEvent>
#include <QWindow>

#include "qtview/ControlView.h"
#include "ui/OwnFrame.h"

namespace qtview {

int FormView::frameWidth() const { return form_ ? ui::ownFrameWidth(*form_) : 0; }

QSize FormView::windowSize(const ui::Geometry& g) const {
  return QSize(g.width, g.height) + QSize(2 * frameWidth(), 2 * frameWidth());
}

void FormView::showWindow() {
  if (!form_) return;
  if (!isVisible()) {
    const QRect screen =
        (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    if (form_->maximized()) {
      // The whole screen, whatever its size: a smaller one scrolls.
      setGeometry(screen);
      showMaximized();
    } else {
      placeWindow();
      show();
    }
  }
  raise();
  activateWindow();
  applyModelFocus();
}

QSize FormView::fitted(QSize designed, QSize available) {
  return designed.boundedTo(available);
}

void FormView::placeWindow() {
  const QScreen* screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen());
  // The inside the screen leaves for the window: the work area less the
  // frame the desktop gives it (its own platform window's, or the owner's
  // where the desktop tells it only once a window shows).
  QSize frame(0, 0);
  winId();
  if (const QWindow* own = windowHandle()) {
    const QMargins m = own->frameMargins();
    frame = QSize(m.left() + m.right(), m.top() + m.bottom());
  }
  if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isVisible())
    frame = frame.expandedTo(owner->frameGeometry().size() - owner->geometry().size());
  const QSize room = screen->availableGeometry().size() - frame - QSize(2 * frameWidth(), 2 * frameWidth());
  // A window that may shrink does so (its anchored controls follow); the
  // model's change resizes the canvas.
  placing_ = true;
  form_->fitWithin(room.width(), room.height());
  placing_ = false;
  const ui::Geometry g = form_->geometry();
  const QSize size = fitted(windowSize(g), screen->availableGeometry().size() - frame);
  if (g.width > 0 && g.height > 0) {
    if (form_->dialogBorder())
      setFixedSize(size);
    else
      resize(size);
  }
  if (!form_->centered()) {
    move(g.left, g.top);
    return;
  }
  // In the middle of the window that opens it, or of the screen.
  QWidget* owner = parentWidget();
  const QRect over = owner && owner->isVisible() ? owner->window()->frameGeometry()
                                                 : (owner ? owner->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  // The whole frame stays on the screen.
  const QRect work = screen->availableGeometry();
  const QSize outer = size + frame;
  const QPoint centred = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
  move(std::clamp(centred.x(), work.left(), std::max(work.left(), work.right() + 1 - outer.width())),
       std::clamp(centred.y(), work.top(), std::max(work.top(), work.bottom() + 1 - outer.height())));
}

void FormView::scrollFocusIntoView() {
  if (!form_ || !form_->focused()) return;
  ControlView* view = viewOf(*form_->focused());
  QWidget* w = view ? view->widget() : nullptr;
  if (!w || !w->isVisible()) return;
  // A small margin shows the frame around the control and a little of what
  // lies beside it (its caption to the left stays in sight when it can).
  constexpr int kMargin = 6;
  for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget() || !area->widget()->isAncestorOf(w)) continue;
    const QRect r(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
    const QSize room = area->viewport()->size();
    const int xMargin = std::max(0, std::min(kMargin, (room.width() - r.width()) / 2));
    const int yMargin = std::max(0, std::min(kMargin, (room.height() - r.height()) / 2));
    area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + xMargin, r.height() / 2 + yMargin);
  }
}

bool FormView::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The focus comes back to this window (a message box or a dialog over it
  // closed): the focused control may have been scrolled away meanwhile.
  if (event->type() == QEvent::WindowActivate) scrollFocusIntoView();
  return handled;
}

void FormView::scrollAround(QWidget& widget, const QWheelEvent& event) {
  for (QWidget* p = widget.parentWidget(); p; p = p->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(p);
    if (!area) continue;
    QWidget* viewport = area->viewport();
    QWheelEvent wheel(viewport->mapFromGlobal(event.globalPosition()), event.globalPosition(), event.pixelDelta(),
                      event.angleDelta(), event.buttons(), event.modifiers(), event.phase(), event.inverted());
    QApplication::sendEvent(viewport, &wheel);
    return;
  }
}

}  // namespace qtview
