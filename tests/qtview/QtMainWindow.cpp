/*
 * Opens the main window on a test model, shows it through a Qt front end that uses the model's
 * scripted dialogs, and turns test steps into Qt events. Keys go to the widget of the model's
 * focused control, clicks to a widget found by control name. The constructor returns once the
 * window is exposed, so events can follow at once; the destructor uninstalls the front end before
 * destroying it. Modal windows block their opener, so withModal works on them from a timer.
 */
#include "QtMainWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "Typing.h"
#include "qtview/FormView.h"
#include "qtview/QtFrontEnd.h"
#include "ui/FrontEnd.h"

namespace qtwindowtest {

// The Qt front end with the test's scripted dialogs in place of real boxes.
class QtMainWindow::ScriptedQtFrontEnd : public qtview::QtFrontEnd {
 public:
  explicit ScriptedQtFrontEnd(ui::Dialogs& dialogs) : dialogs_(dialogs) {}
  ui::Dialogs& dialogs() override { return dialogs_; }

 private:
  ui::Dialogs& dialogs_;
};

QtMainWindow::QtMainWindow(testsupport::StoreFixture& stores, const std::string& store)
    : model_(stores, testsupport::opening().at(store).grantingTables().lenient()) {
  qt_ = std::make_unique<ScriptedQtFrontEnd>(model_.dialogs());
  ui::setFrontEnd(qt_.get());
  qt_->show(w(), nullptr);
  if (!QTest::qWaitForWindowExposed(&view())) throw std::runtime_error("the window did not show");
  QApplication::processEvents();
}

QtMainWindow::~QtMainWindow() {
  // The windows go before the forms they show; the forms then go with the
  // model's front end.
  ui::setFrontEnd(nullptr);
  qt_.reset();
  QApplication::processEvents();
}

qtview::QtFrontEnd& QtMainWindow::frontEnd() const { return *qt_; }

qtview::FormView& QtMainWindow::view() const {
  qtview::FormView* v = qt_->viewOf(w());
  if (!v) throw std::runtime_error("the main window has no Qt window");
  return *v;
}

QWidget* QtMainWindow::widget(const std::string& name) const { return view().widgetOf(name); }

QWidget* QtMainWindow::focusedWidget() const {
  const std::string name = focused();
  QWidget* wdg = name.empty() ? nullptr : widget(name);
  return wdg ? wdg : &view();
}

void QtMainWindow::clickWidget(QWidget* widget) {
  if (!widget) throw std::runtime_error("no widget to click");
  const QPoint middle(widget->width() / 2, widget->height() / 2);
  // childAt gives null where no child covers the point, and then the widget itself is hit. The
  // point is converted to the child's coordinates: the middle (50,10) falls at (10,10) in a child
  // placed at (40,0).
  QWidget* under = widget->childAt(middle);
  if (!under) under = widget;
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(widget, middle));
}

void QtMainWindow::key(Qt::Key k, Qt::KeyboardModifiers modifiers) { QTest::keyClick(focusedWidget(), k, modifiers); }

void QtMainWindow::type(const QString& text) {
  // The focus is looked up afresh for each character, since a key handler may move it midway.
  for (QChar ch : text) qtview_test::typeKeys(focusedWidget(), QString(ch));
}

void QtMainWindow::load(long long code) {
  click("eCodigo");
  key(Qt::Key_A, Qt::ControlModifier);
  type(QString::number(code));
  key(Qt::Key_Return);
}

bool withModal(const char* formName, const std::function<void(qtview::FormView&)>& inside,
               const std::function<void()>& opener) {
  bool ran = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = dynamic_cast<qtview::FormView*>(QApplication::activeModalWidget());
    if (ran || !dialog || dialog->objectName() != QLatin1String(formName)) return;
    // Set before the callback runs, because events handled in there can fire the timer again and
    // would start it a second time.
    ran = true;
    inside(*dialog);
  });
  poll.start();
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  giveUp.start(10000);
  // The opener blocks in the modal window's event loop, and that loop is what fires both timers.
  opener();
  return ran;
}

}  // namespace qtwindowtest
