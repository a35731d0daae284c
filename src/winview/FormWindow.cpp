/*
 * Builds the native windows of one form and keeps them in step with the model. The constructor
 * nests frame, viewport and canvas, makes a view per control, renders them and only then starts
 * observing; after that the observer callbacks carry model changes to the windows, while input
 * goes the other way through act. A RenderGuard marks the stretches in which the window itself
 * writes to its controls, so that their echoes can be told from a person's input. form_ becomes
 * null in detachForm, which is why so many methods test it first.
 */
#include "winview/FormWindow.h"

#include "winview/ControlWindow.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"
#include "winview/Gdi.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

FormWindow::FormWindow(WinFrontEnd& frontEnd, ui::Form& form, HWND owner)
    : frontEnd_(frontEnd), form_(&form), owner_(owner) {
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  if (form.borderless()) {
    style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  } else if (form.dialogBorder()) {
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    exStyle = WS_EX_DLGMODALFRAME;
  }
  const std::wstring caption = toWide(form.caption());
  frame_ = CreateWindowExW(exStyle, WinFrontEnd::frameClass(), caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                           400, 300, owner, nullptr, instance(), this);
  viewport_ = CreateWindowExW(0, WinFrontEnd::containerClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              10, 10, frame_, nullptr, instance(), this);
  canvas_ = CreateWindowExW(0, WinFrontEnd::containerClass(), L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 10, 10, viewport_,
                            nullptr, instance(), this);
  tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, frame_, nullptr, instance(),
                              nullptr);
  build();
  renderAll();
  // Remembers the geometry just rendered, so that formChanged reacts only to later moves and
  // sizes.
  placed_ = form.geometry();
  // Observing starts last: no callback can arrive while views_ is still being filled.
  form.addObserver(this);
}

FormWindow::~FormWindow() {
  if (form_) {
    form_->removeObserver(this);
    form_ = nullptr;
  }
  destroying_ = true;
  if (frame_ && IsWindow(frame_)) {
    // DestroyWindow sends its messages before it returns, while this object is being torn down;
    // the user data is cleared before that.
    SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
    DestroyWindow(frame_);
  }
  // The views outlive the native windows: destroying the frame also destroys its children and the
  // tooltip window it owns, and only then are the views detached and freed.
  for (auto& [control, view] : views_) view->detach();
  views_.clear();
}

HINSTANCE FormWindow::instance() const { return WinFrontEnd::instance(); }

void FormWindow::detachForm() {
  if (!form_) return;
  form_->removeObserver(this);
  form_ = nullptr;
}

void FormWindow::build() {
  building_ = true;
  for (ui::Control* c : form_->controls()) buildControl(*c);
  // The Windows toolkit paints labels on their container, below every
  // windowed control of the same container; a group box's frame lies
  // below everything it holds.
  const auto& controls = form_->controls();
  // Walks backwards because each label goes beneath those sent down before it. With labels A, B in
  // the form's order, B goes to the bottom first and A then lands under it, so the first label
  // ends lowest.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->kind() == ui::ControlKind::Label)
      if (HWND w = views_.at(*it)->hwnd()) SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Comes after the labels: a label sent to the bottom later would slip under a frame already
  // lowered among its siblings.
  for (auto& [control, view] : views_)
    if (control->kind() == ui::ControlKind::GroupBox) static_cast<GroupBoxWindow&>(*view).lowerFrame();
  building_ = false;
}

// Makes the container's view first, by recursion, so the order of the form's control list does not
// matter. A control that already has a view is left alone, which lets build reach a container both
// through its children and by itself.
void FormWindow::buildControl(ui::Control& control) {
  if (views_.count(&control)) return;
  HWND parent = canvas_;
  if (ui::Control* container = control.parent()) {
    buildControl(*container);
    // A container without a child area leaves the canvas as the parent window.
    if (HWND area = views_.at(container)->childArea()) parent = area;
  }
  auto view = makeControlWindow(*this, control);
  ControlWindow& ref = *view;
  // Stored before create runs, so that viewOf already finds the view while its window is being
  // made. The reference stays valid, since moving the unique_ptr does not move the object.
  views_.emplace(&control, std::move(view));
  ref.create(parent);
}

ControlWindow* FormWindow::viewOf(const ui::Control& control) const {
  auto it = views_.find(&control);
  return it == views_.end() ? nullptr : it->second.get();
}

HWND FormWindow::windowOf(const std::string& name) const {
  if (!form_) return nullptr;
  ui::Control* c = form_->find(name);
  ControlWindow* v = c ? viewOf(*c) : nullptr;
  return v ? v->hwnd() : nullptr;
}

ControlWindow* FormWindow::viewOfWindow(HWND hwnd) const {
  auto it = windowViews_.find(hwnd);
  return it == windowViews_.end() ? nullptr : it->second;
}

// Several windows may lead to the same view; registering a window again replaces its entry.
void FormWindow::registerWindow(HWND hwnd, ControlWindow& view) { windowViews_[hwnd] = &view; }

void FormWindow::windowGone(HWND hwnd) { windowViews_.erase(hwnd); }

// Adds, updates or removes the tool, depending on whether the tooltip control knows the window and
// whether there is text. An empty hint for an unknown window does nothing.
void FormWindow::setHint(HWND window, const std::string& hint) {
  if (!tooltips_ || !window) return;
  std::wstring text = toWide(hint);
  TOOLINFOW tool{};
  // The size every version of the common controls takes.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = frame_;
  // The pair of frame_ and this id names the tool, so all messages below must carry the same two
  // values.
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  const bool known = SendMessageW(tooltips_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
  // The query may have filled in the structure, so the flags are set again before it is reused.
  tool.uFlags = TTF_IDISHWND;
  tool.lpszText = text.data();
  if (text.empty()) {
    if (known) SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(tooltips_, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

COLORREF FormWindow::background() const { return form_ ? toColorRef(form_->color()) : GetSysColor(COLOR_BTNFACE); }

// Needs a form; both callers test for one. The canvas is repainted as well, because its background
// is the form's colour.
void FormWindow::renderCaption() {
  const std::wstring caption = toWide(form_->caption());
  if (windowText(frame_) != caption) SetWindowTextW(frame_, caption.c_str());
  InvalidateRect(canvas_, nullptr, TRUE);
}

void FormWindow::renderAll() {
  if (!form_) return;
  ui::RenderGuard guard(render_);
  renderCaption();
  const ui::Geometry g = form_->geometry();
  if (g.width > 0 && g.height > 0) {
    const ui::Geometry screen = toScreen(g);
    SetWindowPos(canvas_, nullptr, 0, 0, screen.width, screen.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only a hidden frame is sized here; a visible one keeps the size it has on the screen.
    if (!IsWindowVisible(frame_)) {
      const RECT r = windowRectFor(g);
      SetWindowPos(frame_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  for (ui::Control* c : form_->controls())
    if (ControlWindow* v = viewOf(*c)) v->render();
  // A second pass, because a scroll box can fit its contents only after all of them have been
  // rendered.
  for (ui::Control* c : form_->controls())
    if (c->kind() == ui::ControlKind::ScrollBox) static_cast<ScrollBoxWindow*>(viewOf(*c))->fitContents();
  layoutViewport();
}

void FormWindow::renderControl(ui::Control& control) {
  if (!form_) return;
  if (!viewOf(control)) buildControl(control);  // a control added after the window was built
  ui::RenderGuard guard(render_);
  viewOf(control)->render();
  // Docked siblings follow a docked control's height and visibility.
  if (control.alignTop() && control.parent())
    for (ui::Control* sibling : control.parent()->children())
      if (sibling != &control && sibling->alignTop())
        if (ControlWindow* v = viewOf(*sibling)) v->render();
  // Comes after the docked siblings, whose new places may change what the box has to hold.
  if (ui::Control* container = control.parent())
    if (container->kind() == ui::ControlKind::ScrollBox)
      static_cast<ScrollBoxWindow*>(viewOf(*container))->fitContents();
}

// The action may run handlers that detach the form, so a caller that goes on afterwards has to
// test form_ again, as dispatchKey does.
void FormWindow::act(const std::function<void()>& action) {
  if (!form_) return;
  frontEnd_.act(action);
}

void FormWindow::controlChanged(ui::Control& control) { renderControl(control); }

// The argument is not used: applyModelFocus asks the form for its focused control.
void FormWindow::focusChanged(ui::Control*) {
  if (building_) return;
  applyModelFocus();
}

void FormWindow::applyModelFocus() {
  if (!form_) return;
  ui::Control* focused = form_->focused();
  // Held to the end, so that notifications set off by the focus change also count as rendering.
  ui::RenderGuard guard(render_);
  // The control left shows no selection any more.
  if (ControlWindow* left = lastFocused_; left && &left->control() != focused) left->render();
  lastFocused_ = focused ? viewOf(*focused) : nullptr;
  ControlWindow* view = focused ? viewOf(*focused) : nullptr;
  // The focused control whole in sight, whoever moved the focus (a key, a
  // click, a handler) and when the window comes back (a box over it closed).
  if (view) scrollIntoView(*view);
  // Only the active window holds the keyboard focus; the others take it
  // when they are activated (WM_SETFOCUS).
  if (GetActiveWindow() != frame_) return;
  HWND target = view ? view->focusWindow() : nullptr;
  // With no focused control, or a hidden one, the frame takes the keyboard so that keys still
  // reach this form.
  if (!target || !IsWindowVisible(target)) target = frame_;
  if (GetFocus() != target) SetFocus(target);
  if (view) view->render();
}

void FormWindow::formChanged() {
  if (!form_) return;
  {
    ui::RenderGuard guard(render_);
    renderCaption();
  }
  // The model placed or sized the window by code.
  const ui::Geometry g = form_->geometry();
  if (g.left != placed_.left || g.top != placed_.top || g.width != placed_.width || g.height != placed_.height) {
    // Stored before placeWindow, whose fitWithin may change the geometry and call back into this
    // method. The nested call stores the fitted geometry and sizes the canvas, but placing_ keeps
    // it from placing the window again.
    placed_ = g;
    const ui::Geometry screen = toScreen(g);
    if (g.width > 0 && g.height > 0)
      SetWindowPos(canvas_, nullptr, 0, 0, screen.width, screen.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsWindowVisible(frame_) && !IsZoomed(frame_) && g.width > 0 && g.height > 0 && !placing_) placeWindow();
    layoutViewport();
  }
  // A modal loop looks at the form after each message: wake it.
  if (modal_) PostMessageW(frame_, WM_NULL, 0, 0);
  if (!form_->visible() && IsWindowVisible(frame_)) hideWindow();
  // A modal form is not shown from here. placing_ matters too: showWindow places the frame while
  // it is still hidden, and a change made by the fitting would otherwise start a second
  // showWindow.
  if (form_->visible() && !IsWindowVisible(frame_) && !modal_ && !placing_) showWindow();
}

void FormWindow::popupRequested(ui::PopupMenu& menu, int x, int y) {
  if (!form_) return;
  // TrackPopupMenu runs a message loop of its own; the note lets dispatchKey notice that one ran
  // during a key.
  frontEnd_.noteNestedLoop();
  HMENU popup = CreatePopupMenu();
  std::vector<std::string> names;
  for (const ui::PopupMenu::Item& item : menu.items()) {
    if (!item.visible) continue;
    if (item.caption == "-") {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // The command id is the size of the list after adding, so ids start at 1 and 0 stays free for
    // "nothing chosen". For Open, a separator, a hidden item and Close, the ids are 1 and 2, and
    // choosing 2 reads names[1], Close.
    names.push_back(item.name);
    const std::wstring caption = toWide(item.caption);
    AppendMenuW(popup, MF_STRING | (item.enabled ? 0 : MF_GRAYED), names.size(), caption.c_str());
  }
  POINT at{x, y};
  ClientToScreen(canvas_, &at);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, frame_, nullptr));
  DestroyMenu(popup);
  // Messages handled while the menu was open may have detached the form, hence the new test.
  if (chosen == 0 || chosen > names.size() || !form_) return;
  const std::string name = names[chosen - 1];
  act([&menu, name] { menu.pick(name); });
}

}  // namespace winview
