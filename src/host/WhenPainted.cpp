#include "host/WhenPainted.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace host {

namespace {

// Watches one window for its next paint; deletes itself after calling back.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget& window, std::function<void(bool)> then, int limitMs)
      : QObject(&window), window_(&window), then_(std::move(then)) {
    // Children that cover the window are painted instead of it: every
    // widget's paint is watched, until the first one of this window.
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(limitMs, this, [this] { finish(false); });
    window.update();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The paint of the window is under way when the first of its widgets
    // gets its paint event: the picture is ready when control returns to
    // the event loop.
    if (event->type() == QEvent::Paint && !seen_ && window_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      seen_ = true;
      QTimer::singleShot(0, this, [this] { finish(true); });
    }
    return false;
  }

 private:
  void finish(bool painted) {
    if (done_) return;
    done_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    const auto then = std::move(then_);
    deleteLater();
    then(painted);
  }

  QPointer<QWidget> window_;
  std::function<void(bool)> then_;
  bool seen_ = false, done_ = false;
};

}  // namespace

void whenPainted(QWidget& window, std::function<void(bool painted)> then, int limitMs) {
  new PaintWatch(window, std::move(then), limitMs);
}

}  // namespace host
