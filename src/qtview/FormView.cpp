#include "qtview/FormView.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "qtview/ControlView.h"
#include "qtview/ControlViews.h"
#include "qtview/Convert.h"
#include "qtview/QtFrontEnd.h"
#include "ui/OwnFrame.h"

namespace qtview {

FormView::FormView(QtFrontEnd& frontEnd, ui::Form& form, QWidget* owner)
    : QWidget(owner, Qt::Window), frontEnd_(frontEnd), form_(&form) {
  setObjectName(toQString(form.name()));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  Qt::WindowFlags flags = form.dialogBorder() ? (Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) : Qt::Window;
  if (form.borderless()) flags |= Qt::FramelessWindowHint;
  setWindowFlags(flags);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("formScrollArea"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(false);
  scroll_->setAlignment(Qt::AlignCenter);
  canvas_ = new QWidget;
  canvas_->setObjectName(QStringLiteral("formCanvas"));
  canvas_->setFocusPolicy(Qt::NoFocus);
  canvas_->setAutoFillBackground(true);
  scroll_->setWidget(canvas_);
  auto* layout = new QVBoxLayout(this);
  // A window without the system's border (a dialog without a title) gets
  // a frame of its own, so it stands apart from the window behind it.
  const int frame = frameWidth();
  layout->setContentsMargins(frame, frame, frame, frame);
  layout->addWidget(scroll_);
  build();
  renderAll();
  placed_ = form.geometry();
  form.addObserver(this);
}

FormView::~FormView() {
  if (modalLoop_) modalLoop_->quit();
  if (form_) {
    form_->removeObserver(this);
    for (auto& [control, view] : views_) view->detach();
  }
  // The control widgets go first, while their views still exist; nothing
  // they send on the way out reaches the model.
  widgetViews_.clear();
  form_ = nullptr;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) delete child;
  views_.clear();
  frontEnd_.windowDestroyed(*this);
}

void FormView::detachForm() {
  if (!form_) return;
  form_->removeObserver(this);
  for (auto& [control, view] : views_) view->detach();
  form_ = nullptr;
  if (modalLoop_) modalLoop_->quit();
}

void FormView::build() {
  building_ = true;
  for (ui::Control* c : form_->controls()) buildControl(*c);
  // The Windows toolkit paints labels on their container, below every
  // windowed control of the same container.
  const auto& controls = form_->controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->kind() == ui::ControlKind::Label)
      if (QWidget* w = views_.at(*it)->widget()) w->lower();
  building_ = false;
}

void FormView::buildControl(ui::Control& control) {
  if (views_.count(&control)) return;
  QWidget* parent = canvas_;
  if (ui::Control* container = control.parent()) {
    buildControl(*container);
    if (QWidget* area = views_.at(container)->childArea()) parent = area;
  }
  auto view = makeControlView(*this, control);
  ControlView& ref = *view;
  views_.emplace(&control, std::move(view));
  ref.create(parent);
}

ControlView* FormView::viewOf(const ui::Control& control) const {
  auto it = views_.find(&control);
  return it == views_.end() ? nullptr : it->second.get();
}

QWidget* FormView::widgetOf(const std::string& name) const {
  if (!form_) return nullptr;
  ui::Control* c = form_->find(name);
  ControlView* v = c ? viewOf(*c) : nullptr;
  return v ? v->widget() : nullptr;
}

void FormView::adoptWidget(QWidget* widget, ControlView& view) {
  // Every widget of a control, and everything inside it, reports to this
  // window and takes no focus of its own: the focus is the model's.
  QList<QWidget*> all = widget->findChildren<QWidget*>();
  all.prepend(widget);
  for (QWidget* w : all) {
    if (w->isWindow()) continue;
    w->setFocusPolicy(Qt::NoFocus);
    w->installEventFilter(this);
    widgetViews_[w] = &view;
    connect(w, &QObject::destroyed, this, [this](QObject* o) { widgetViews_.erase(o); });
  }
}

void FormView::renderCaptionAndColour() {
  setWindowTitle(toQString(form_->caption()));
  QPalette p = palette();
  p.setColor(QPalette::Window, toQColor(form_->color()));
  canvas_->setPalette(p);
  scroll_->viewport()->setPalette(p);
  if (frameWidth() > 0) p.setColor(QPalette::Window, toQColor(ui::kOwnFrameColor));
  setPalette(p);
}

void FormView::renderAll() {
  if (!form_) return;
  ui::RenderGuard guard(render_);
  renderCaptionAndColour();
  setAutoFillBackground(true);
  const ui::Geometry g = form_->geometry();
  if (g.width > 0 && g.height > 0) canvas_->resize(g.width, g.height);
  if (!isVisible() && g.width > 0 && g.height > 0) resize(windowSize(g));
  for (ui::Control* c : form_->controls())
    if (ControlView* v = viewOf(*c)) v->render();
  for (ui::Control* c : form_->controls())
    if (c->kind() == ui::ControlKind::ScrollBox) static_cast<ScrollBoxView*>(viewOf(*c))->fitContents();
}

void FormView::renderControl(ui::Control& control) {
  if (!form_) return;
  if (!viewOf(control)) {
    // A control added after the window was built.
    buildControl(control);
  }
  ui::RenderGuard guard(render_);
  viewOf(control)->render();
  // Docked siblings follow a docked control's height and visibility.
  if (control.alignTop() && control.parent())
    for (ui::Control* sibling : control.parent()->children())
      if (sibling != &control && sibling->alignTop())
        if (ControlView* v = viewOf(*sibling)) v->render();
  if (ui::Control* container = control.parent()) {
    if (container->kind() == ui::ControlKind::ScrollBox) static_cast<ScrollBoxView*>(viewOf(*container))->fitContents();
  }
}

void FormView::act(const std::function<void()>& action) {
  if (!form_) return;
  frontEnd_.act(action);
}

void FormView::controlChanged(ui::Control& control) { renderControl(control); }

void FormView::focusChanged(ui::Control*) {
  if (building_) return;
  applyModelFocus();
}

void FormView::applyModelFocus() {
  if (!form_) return;
  ui::Control* focused = form_->focused();
  ui::RenderGuard guard(render_);
  // The control left shows no selection any more.
  if (ControlView* left = lastFocused_; left && &left->control() != focused) left->render();
  lastFocused_ = focused ? viewOf(*focused) : nullptr;
  if (!focused) {
    QWidget* current = QApplication::focusWidget();
    if (current && isAncestorOf(current)) current->clearFocus();
    return;
  }
  ControlView* view = viewOf(*focused);
  if (!view || !view->widget()) return;
  QWidget* w = view->widget();
  if (QApplication::focusWidget() != w && focusWidget() != w) w->setFocus(Qt::OtherFocusReason);
  // The style draws the focus frame of lists, buttons and check boxes only
  // after a focus change by keyboard: in this keyboard-first window every
  // focused control shows it.
  setAttribute(Qt::WA_KeyboardFocusChange, true);
  // The control's caret and selection as the model has them.
  view->render();
  scrollFocusIntoView();
}

void FormView::formChanged() {
  if (!form_) return;
  {
    ui::RenderGuard guard(render_);
    renderCaptionAndColour();
  }
  // The model placed or sized the window by code (a person's moves do not
  // reach the model, so only its own changes are followed).
  const ui::Geometry g = form_->geometry();
  if (g.left != placed_.left || g.top != placed_.top || g.width != placed_.width || g.height != placed_.height) {
    placed_ = g;
    if (g.width > 0 && g.height > 0) canvas_->resize(g.width, g.height);
    if (isVisible() && !isMaximized() && g.width > 0 && g.height > 0) {
      const QSize size = fitted(windowSize(g), screen()->availableGeometry().size());
      if (form_->dialogBorder()) setFixedSize(size);
      setGeometry(g.left, g.top, size.width(), size.height());
    }
  }
  if (modalLoop_ && (!form_->visible() || form_->modalResult() != ui::modal::None)) modalLoop_->quit();
  if (!form_->visible() && isVisible()) hide();
  if (form_->visible() && !isVisible() && !modalLoop_ && !placing_) showWindow();
}

void FormView::popupRequested(ui::PopupMenu& menu, int x, int y) {
  if (!form_) return;
  frontEnd_.noteNestedLoop();
  QMenu qmenu(this);
  for (const ui::PopupMenu::Item& item : menu.items()) {
    if (!item.visible) continue;
    if (item.caption == "-") {
      qmenu.addSeparator();
      continue;
    }
    QAction* action = qmenu.addAction(toQString(item.caption));
    action->setEnabled(item.enabled);
    action->setData(toQString(item.name));
  }
  QAction* chosen = qmenu.exec(canvas_->mapToGlobal(QPoint(x, y)));
  if (!chosen || !form_) return;
  const std::string name = toUtf8(chosen->data().toString());
  act([&menu, name] { menu.pick(name); });
}

void FormView::setModalLoop(QEventLoop* loop) { modalLoop_ = loop; }

}  // namespace qtview
