#include "qtview/FormView.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "qtview/ControlView.h"
#include "qtview/ControlViews.h"
#include "qtview/Convert.h"
#include "qtview/QtFrontEnd.h"

namespace qtview {

class FormView::RenderGuard {
 public:
  explicit RenderGuard(FormView& view) : view_(view) { ++view_.renderDepth_; }
  ~RenderGuard() { --view_.renderDepth_; }
  RenderGuard(const RenderGuard&) = delete;
  RenderGuard& operator=(const RenderGuard&) = delete;

 private:
  FormView& view_;
};

namespace {

ui::Shift shiftOf(Qt::KeyboardModifiers m) {
  ui::Shift s;
  s.shift = m.testFlag(Qt::ShiftModifier);
  s.ctrl = m.testFlag(Qt::ControlModifier);
  s.alt = m.testFlag(Qt::AltModifier);
  return s;
}

std::optional<ui::MouseButton> buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return ui::MouseButton::Left;
    case Qt::RightButton: return ui::MouseButton::Right;
    case Qt::MiddleButton: return ui::MouseButton::Middle;
    default: return std::nullopt;
  }
}

// The typed characters of a text (a paste, an input method's commit):
// line breaks and other control characters are left out, as they would be
// keys of their own.
std::string printable(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!c.isNull() && c.category() != QChar::Other_Control) out += c;
  return toUtf8(out);
}

}  // namespace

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

int FormView::frameWidth() const { return form_ && form_->borderless() ? 2 : 0; }

QSize FormView::windowSize(const ui::Geometry& g) const {
  return QSize(g.width, g.height) + QSize(2 * frameWidth(), 2 * frameWidth());
}

void FormView::renderCaptionAndColour() {
  setWindowTitle(toQString(form_->caption()));
  QPalette p = palette();
  p.setColor(QPalette::Window, toQColor(form_->color()));
  canvas_->setPalette(p);
  scroll_->viewport()->setPalette(p);
  if (frameWidth() > 0) p.setColor(QPalette::Window, QColor(90, 90, 90));
  setPalette(p);
}

void FormView::renderAll() {
  if (!form_) return;
  RenderGuard guard(*this);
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
  RenderGuard guard(*this);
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
  const ui::Geometry g = form_->geometry();
  const QScreen* screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen());
  const QSize size = fitted(windowSize(g), screen->availableGeometry().size());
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
  move(over.center() - rect().center());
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
  RenderGuard guard(*this);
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

void FormView::formChanged() {
  if (!form_) return;
  {
    RenderGuard guard(*this);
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
  if (form_->visible() && !isVisible() && !modalLoop_) showWindow();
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

void FormView::keyPressEvent(QKeyEvent* event) {
  if (typedInEditor(this)) {
    event->ignore();
    return;
  }
  // Keys that reach the window itself: no control widget has the focus.
  handleKey(nullptr, this, *event);
}

bool FormView::typedInEditor(QWidget* receiver) const {
  QWidget* focus = QApplication::focusWidget();
  return focus && focus != receiver && !widgetViews_.count(focus) && receiver->isAncestorOf(focus);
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

bool FormView::handleClipboardKey(ControlView* view, QKeyEvent& event) {
  if (!view || !view->modelEditsText() || !form_) return false;
  ui::Control& c = view->control();
  if (event.matches(QKeySequence::Copy)) {
    view->pushSelection();
    const QString text = view->selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
    return true;
  }
  if (event.matches(QKeySequence::SelectAll)) {
    act([&c] { c.selectAll(); });
    return true;
  }
  if (event.matches(QKeySequence::Paste)) {
    view->pushSelection();
    typeIntoModel(QGuiApplication::clipboard()->text());
    return true;
  }
  if (event.matches(QKeySequence::Cut)) {
    // Copies; the text stays until the person deletes it with a key the
    // model sees.
    view->pushSelection();
    const QString text = view->selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
    return true;
  }
  return false;
}

void FormView::typeIntoModel(const QString& text) {
  const std::string typed = printable(text);
  if (typed.empty()) return;
  act([this, &typed] { form_->typeText(typed); });
}

bool FormView::handleKey(ControlView* view, QObject* watched, QKeyEvent& event) {
  if (!form_) return false;
  if (handleClipboardKey(view, event)) return true;
  const std::optional<ModelKey> key = toModelKey(event);
  if (!key && event.modifiers() == Qt::AltModifier && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
    // Alt and a letter no button took: a label's mnemonic, if one has it.
    const char32_t letter = static_cast<char32_t>('a' + (event.key() - Qt::Key_A));
    bool taken = false;
    act([&] { taken = form_->pressMnemonic(letter); });
    if (taken) return true;
  }
  if (!key) {
    // A key the model does not know edits nothing behind its back.
    return view == nullptr || view->modelEditsText();
  }
  ControlView* target = form_->focused() ? viewOf(*form_->focused()) : nullptr;
  if (target) target->pushSelection();
  const bool mayEditNatively = target && target == view && view->editsNatively(*key);
  if (!mayEditNatively) {
    // The model does all of this key's work.
    act([&] { form_->pressKey(key->key, key->shift, key->ch); });
    return true;
  }
  ui::KeyOutcome outcome;
  const unsigned long loopsBefore = frontEnd_.nestedLoops();
  act([&] { outcome = ui::deliverKey(*form_, *key); });
  if (!form_ || !outcome.reachedEditing) return true;
  // A dialog shown meanwhile took the key's moment; the widget does not
  // act on it afterwards.
  if (frontEnd_.nestedLoops() != loopsBefore) return true;
  const bool changed = outcome.key.ch != key->ch;
  if (!changed) {
    static_cast<QObject*>(watched)->event(&event);
  } else {
    QString text;
    if (outcome.key.ch) text = QString::fromUcs4(&outcome.key.ch, 1);
    QKeyEvent altered(QEvent::KeyPress, text.isEmpty() ? event.key() : Qt::Key_unknown, event.modifiers(), text);
    static_cast<QObject*>(watched)->event(&altered);
  }
  if (form_) view->pushSelection();
  return true;
}

bool FormView::handleMousePress(ControlView& view, QWidget* watched, QMouseEvent& event) {
  ui::Control& c = view.control();
  if (event.button() == Qt::MiddleButton && view.modelEditsText()) return true;  // no pasting of the X selection
  const std::optional<ui::MouseButton> button = buttonOf(event.button());
  if (!button) return false;
  if (event.button() == Qt::LeftButton && c.canFocus() && c.showing() && c.effectivelyEnabled() &&
      form_->focused() != &c) {
    const unsigned long loopsBefore = frontEnd_.nestedLoops();
    act([&c] { c.setFocus(); });
    if (!form_) return true;
    // The exit or enter handlers moved the focus elsewhere or asked the
    // person something: this press is spent.
    if (form_->focused() != &c || frontEnd_.nestedLoops() != loopsBefore) return true;
  }
  if (!view.widget()) return false;
  const QPoint at = watched->mapTo(view.widget(), event.position().toPoint());
  const ui::Shift shift = shiftOf(event.modifiers());
  if (event.type() == QEvent::MouseButtonDblClick) {
    if (c.onDblClick) act([&c] { c.onDblClick(c); });
  } else if (c.onMouseDown) {
    act([&] { c.onMouseDown(c, *button, shift, at.x(), at.y()); });
  }
  return !form_;
}

bool FormView::handleMouseRelease(ControlView& view, QObject* watched, QMouseEvent& event) {
  // The widget's own release first: a button's or a check box's click (the
  // model's click) comes before the mouse-up event, as in the Windows
  // toolkit.
  QPointer<QObject> alive(watched);
  static_cast<QObject*>(watched)->event(&event);
  if (!form_ || !alive || !view.widget()) return true;
  ui::Control& c = view.control();
  const std::optional<ui::MouseButton> button = buttonOf(event.button());
  const QPoint at = static_cast<QWidget*>(watched)->mapTo(view.widget(), event.position().toPoint());
  if (event.button() == Qt::LeftButton && c.kind() == ui::ControlKind::Label && view.widget()->rect().contains(at))
    act([&c] { static_cast<ui::Label&>(c).click(); });
  if (!form_) return true;
  if (button && c.onMouseUp) {
    const ui::Shift shift = shiftOf(event.modifiers());
    act([&] { c.onMouseUp(c, *button, shift, at.x(), at.y()); });
  }
  if (form_ && form_->focused() == &c) view.pushSelection();
  return true;
}

}  // namespace qtview
