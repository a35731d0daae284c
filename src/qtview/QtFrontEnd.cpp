#include "qtview/QtFrontEnd.h"

#include <QApplication>
#include <QEventLoop>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "platform/Beep.h"
#include "qtview/FormView.h"
#include "qtview/QtTranslations.h"
#include "ui/ExceptionHandler.h"
#include "ui/Form.h"

namespace qtview {

QtFrontEnd::QtFrontEnd() {
  if (!qApp) throw std::logic_error("QtFrontEnd needs a QApplication");
  platform::setBeepHandler([] { QApplication::beep(); });
  translator_ = installQtTranslations();
  focusConnection_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                                      [this](QWindow* window) { focusWindowChanged(window); });
}

QtFrontEnd::~QtFrontEnd() {
  QObject::disconnect(focusConnection_);
  // Owners that outlive the front end report to it no more.
  for (const QMetaObject::Connection& c : ownerConnections_) QObject::disconnect(c);
  platform::setBeepHandler({});
  auto views = views_;
  views_.clear();
  for (auto& [form, view] : views) {
    if (!view) continue;
    view->detachForm();
    delete view.data();
  }
  // Windows of forms already gone, still waiting for their deferred
  // deletion: they must not outlive the front end they report to.
  for (const QPointer<FormView>& view : forgotten_) delete view.data();
  removeQtTranslations(translator_);
}

FormView* QtFrontEnd::viewOf(const ui::Form& form) const {
  auto it = views_.find(&form);
  return it == views_.end() ? nullptr : it->second.data();
}

FormView& QtFrontEnd::viewFor(ui::Form& form, QWidget* owner) {
  if (FormView* v = viewOf(form)) return *v;
  auto* view = new FormView(*this, form, owner);
  views_[&form] = view;
  return *view;
}

void QtFrontEnd::show(ui::Form& form, void* owner) {
  auto* ownerWidget = static_cast<QWidget*>(owner);
  watchOwner(ownerWidget);
  QPointer<FormView> view = &viewFor(form, ownerWidget);
  // The model marks the form visible (its OnShow runs); the window follows.
  ui::runEvent([&] { form.setVisible(true); });
  if (view && form.visible()) view->showWindow();
}

void QtFrontEnd::watchOwner(QWidget* owner) {
  if (!owner || !ownerGone_) return;
  for (const QPointer<QWidget>& known : owners_)
    if (known == owner) return;
  owners_.push_back(owner);
  // The windows of the owner went with it (Qt deletes child windows first);
  // the model's forms go now.
  void* key = owner;
  ownerConnections_.push_back(QObject::connect(owner, &QObject::destroyed, qApp, [this, key] {
    owners_.erase(std::remove_if(owners_.begin(), owners_.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
                  owners_.end());
    if (ownerGone_) act([this, key] { ownerGone_(key); });
  }));
}

int QtFrontEnd::showModal(ui::Form& form) {
  // A dialog belongs to the window the person is working in; never to one
  // already hidden, still the active window for a moment after a modal
  // window closed (it may be on its way out, and would take the dialog with
  // it: the batch run's review vanished so when it came right after the list).
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner || !owner->isVisible()) owner = QApplication::activeWindow();
  if (owner && !owner->isVisible()) owner = nullptr;
  const QPointer<QWidget> cameFrom = QApplication::activeWindow();
  FormView* existing = viewOf(form);
  QPointer<FormView> view = existing ? existing : &viewFor(form, owner);
  view->setWindowModality(Qt::ApplicationModal);
  form.setModalResult(ui::modal::None);
  QEventLoop loop;
  view->setModalLoop(&loop);
  loops_.note();
  ui::runEvent([&] { form.setVisible(true); });
  if (view && form.visible() && form.modalResult() == ui::modal::None) {
    view->showWindow();
    loop.exec(QEventLoop::DialogExec);
  }
  if (view) {
    view->setModalLoop(nullptr);
    view->setWindowModality(Qt::NonModal);
  }
  // The loop ended with the form still open (its window went): closed as
  // by its close box.
  if (form.visible()) ui::runEvent([&] { form.close(); });
  if (view) view->hide();
  // The window the person came from gets the focus back.
  if (cameFrom && cameFrom->isVisible()) cameFrom->activateWindow();
  return form.modalResult() != ui::modal::None ? form.modalResult() : ui::modal::Cancel;
}

void QtFrontEnd::hide(ui::Form& form) {
  ui::runEvent([&] { form.setVisible(false); });
  if (FormView* v = viewOf(form)) v->hide();
}

void QtFrontEnd::forget(ui::Form& form) {
  auto it = views_.find(&form);
  if (it == views_.end()) return;
  QPointer<FormView> view = it->second;
  views_.erase(it);
  if (!view) return;
  view->detachForm();
  view->hide();
  // Later: the window may be in the middle of handling the event that
  // destroyed its form.
  view->deleteLater();
  forgotten_.erase(std::remove_if(forgotten_.begin(), forgotten_.end(), [](const QPointer<FormView>& p) { return p.isNull(); }),
                   forgotten_.end());
  forgotten_.push_back(view);
}

void QtFrontEnd::windowDestroyed(FormView& view) {
  for (auto it = views_.begin(); it != views_.end();) {
    if (it->second.data() == &view || it->second.isNull())
      it = views_.erase(it);
    else
      ++it;
  }
}

void QtFrontEnd::act(const std::function<void()>& action) {
  try {
    ui::runEvent(action);
  } catch (const std::exception& e) {
    // The exception handler itself failed: the person still hears of it.
    try {
      dialogs_.error(e.what());
    } catch (...) {
    }
  } catch (...) {
  }
}

ui::Form* QtFrontEnd::formOfWindow(QWindow* window) const {
  if (!window) return nullptr;
  for (const auto& [form, view] : views_)
    if (view && view->form() && view->windowHandle() == window) return view->form();
  return nullptr;
}

void QtFrontEnd::focusWindowChanged(QWindow* window) {
  // Leaving the application, or a drop-down list, menu or calendar opening
  // over a window, changes no form's activation.
  if (!window) return;
  if (window->type() == Qt::Popup || window->type() == Qt::ToolTip) return;
  QWindow* previous = lastFocusWindow_;
  lastFocusWindow_ = window;
  if (previous == window) return;
  // A dialog shown while a form activates (by its OnActivate, or the error
  // box of its exception) neither deactivates nor activates it again: that
  // would run OnActivate into itself.
  if (activationDepth_ > 0) return;
  if (ui::Form* left = formOfWindow(previous)) act([left] { left->deactivate(); });
  if (ui::Form* entered = formOfWindow(window)) {
    ++activationDepth_;
    act([entered] { entered->activate(); });
    --activationDepth_;
  }
}

}  // namespace qtview
