#include "winview/FormWindow.h"

#include <algorithm>

#include "winview/ControlWindow.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"
#include "winview/Gdi.h"
#include "winview/KeyMapping.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

class FormWindow::RenderGuard {
 public:
  explicit RenderGuard(FormWindow& view) : view_(view) { ++view_.renderDepth_; }
  ~RenderGuard() { --view_.renderDepth_; }
  RenderGuard(const RenderGuard&) = delete;
  RenderGuard& operator=(const RenderGuard&) = delete;

 private:
  FormWindow& view_;
};

namespace {

// The colour of the frame drawn around a form without the system's border.
const COLORREF kOwnFrame = RGB(90, 90, 90);

std::optional<ui::MouseButton> buttonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return ui::MouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return ui::MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return ui::MouseButton::Middle;
    default: return std::nullopt;
  }
}

POINT pointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// The typed characters of a text (a paste): line breaks and other control
// characters are left out, as they would be keys of their own.
std::string printable(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c >= 0x20 && c != 0x7F) out += c;
  return toUtf8(out);
}

}  // namespace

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
  placed_ = form.geometry();
  form.addObserver(this);
}

FormWindow::~FormWindow() {
  if (form_) {
    form_->removeObserver(this);
    form_ = nullptr;
  }
  destroying_ = true;
  if (frame_ && IsWindow(frame_)) {
    SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
    DestroyWindow(frame_);
  }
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
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->kind() == ui::ControlKind::Label)
      if (HWND w = views_.at(*it)->hwnd()) SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (auto& [control, view] : views_)
    if (control->kind() == ui::ControlKind::GroupBox) static_cast<GroupBoxWindow&>(*view).lowerFrame();
  building_ = false;
}

void FormWindow::buildControl(ui::Control& control) {
  if (views_.count(&control)) return;
  HWND parent = canvas_;
  if (ui::Control* container = control.parent()) {
    buildControl(*container);
    if (HWND area = views_.at(container)->childArea()) parent = area;
  }
  auto view = makeControlWindow(*this, control);
  ControlWindow& ref = *view;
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

void FormWindow::registerWindow(HWND hwnd, ControlWindow& view) { windowViews_[hwnd] = &view; }

void FormWindow::windowGone(HWND hwnd) { windowViews_.erase(hwnd); }

void FormWindow::setHint(HWND window, const std::string& hint) {
  if (!tooltips_ || !window) return;
  std::wstring text = toWide(hint);
  TOOLINFOW tool{};
  // The size every version of the common controls takes.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = frame_;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  const bool known = SendMessageW(tooltips_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
  tool.uFlags = TTF_IDISHWND;
  tool.lpszText = text.data();
  if (text.empty()) {
    if (known) SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(tooltips_, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

COLORREF FormWindow::background() const { return form_ ? toColorRef(form_->color()) : GetSysColor(COLOR_BTNFACE); }

int FormWindow::frameWidth() const { return form_ && form_->borderless() ? 2 : 0; }

RECT FormWindow::windowRectFor(const ui::Geometry& design) const {
  const ui::Geometry g = toScreen(design);
  RECT r{0, 0, g.width + 2 * frameWidth(), g.height + 2 * frameWidth()};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(frame_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(frame_, GWL_EXSTYLE)));
  return r;
}

void FormWindow::renderCaption() {
  const std::wstring caption = toWide(form_->caption());
  if (windowText(frame_) != caption) SetWindowTextW(frame_, caption.c_str());
  InvalidateRect(canvas_, nullptr, TRUE);
}

void FormWindow::renderAll() {
  if (!form_) return;
  RenderGuard guard(*this);
  renderCaption();
  const ui::Geometry g = form_->geometry();
  if (g.width > 0 && g.height > 0) {
    const ui::Geometry screen = toScreen(g);
    SetWindowPos(canvas_, nullptr, 0, 0, screen.width, screen.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindowVisible(frame_)) {
      const RECT r = windowRectFor(g);
      SetWindowPos(frame_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  for (ui::Control* c : form_->controls())
    if (ControlWindow* v = viewOf(*c)) v->render();
  for (ui::Control* c : form_->controls())
    if (c->kind() == ui::ControlKind::ScrollBox) static_cast<ScrollBoxWindow*>(viewOf(*c))->fitContents();
  layoutViewport();
}

void FormWindow::renderControl(ui::Control& control) {
  if (!form_) return;
  if (!viewOf(control)) buildControl(control);  // a control added after the window was built
  RenderGuard guard(*this);
  viewOf(control)->render();
  // Docked siblings follow a docked control's height and visibility.
  if (control.alignTop() && control.parent())
    for (ui::Control* sibling : control.parent()->children())
      if (sibling != &control && sibling->alignTop())
        if (ControlWindow* v = viewOf(*sibling)) v->render();
  if (ui::Control* container = control.parent())
    if (container->kind() == ui::ControlKind::ScrollBox)
      static_cast<ScrollBoxWindow*>(viewOf(*container))->fitContents();
}

void FormWindow::layoutViewport() {
  RECT client;
  GetClientRect(frame_, &client);
  const int frame = frameWidth();
  MoveWindow(viewport_, frame, frame, std::max(0L, client.right - 2 * frame), std::max(0L, client.bottom - 2 * frame),
             TRUE);
  RECT design;
  GetWindowRect(canvas_, &design);
  const int width = design.right - design.left, height = design.bottom - design.top;
  // The scroll bars take room of their own: shown where the design does
  // not fit, which may make the other one needed too.
  RECT area;
  GetClientRect(viewport_, &area);
  bool horizontal = false, vertical = false;
  for (int pass = 0; pass < 2; ++pass) {
    RECT outer;
    GetWindowRect(viewport_, &outer);
    int w = outer.right - outer.left - (vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int h = outer.bottom - outer.top - (horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    horizontal = width > w;
    vertical = height > h;
  }
  ShowScrollBar(viewport_, SB_HORZ, horizontal);
  ShowScrollBar(viewport_, SB_VERT, vertical);
  GetClientRect(viewport_, &area);
  auto setBar = [&](int bar, int content, int page, LONG& position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = content > page ? content - 1 : 0;
    info.nPage = static_cast<UINT>(content > page ? page : 0);
    position = std::clamp<LONG>(position, 0, std::max(0, content - page));
    info.nPos = static_cast<int>(position);
    SetScrollInfo(viewport_, bar, &info, TRUE);
  };
  setBar(SB_HORZ, width, area.right, scroll_.x);
  setBar(SB_VERT, height, area.bottom, scroll_.y);
  // A design smaller than the viewport lies in its middle.
  const int x = width < area.right ? (area.right - width) / 2 : -scroll_.x;
  const int y = height < area.bottom ? (area.bottom - height) / 2 : -scroll_.y;
  SetWindowPos(canvas_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::scrollViewport(int bar, int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(viewport_, bar, &info)) return;
  LONG& position = bar == SB_HORZ ? scroll_.x : scroll_.y;
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    case SB_LINEUP: position -= 20; break;
    case SB_LINEDOWN: position += 20; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  layoutViewport();
}

void FormWindow::showWindow() {
  if (!form_) return;
  if (!IsWindowVisible(frame_)) {
    if (form_->maximized()) {
      ShowWindow(frame_, SW_SHOWMAXIMIZED);
    } else {
      placeWindow();
      ShowWindow(frame_, SW_SHOW);
    }
    wasShown_ = true;
  }
  SetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(frame_);
  SetActiveWindow(frame_);
  layoutViewport();
  applyModelFocus();
  UpdateWindow(frame_);
}

void FormWindow::hideWindow() {
  if (frame_ && IsWindowVisible(frame_)) ShowWindow(frame_, SW_HIDE);
}

void FormWindow::placeWindow() {
  const ui::Geometry g = form_->geometry();
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT r = windowRectFor(g);
  int width = std::min<int>(r.right - r.left, work.right - work.left);
  int height = std::min<int>(r.bottom - r.top, work.bottom - work.top);
  if (g.width <= 0 || g.height <= 0) {
    RECT now;
    GetWindowRect(frame_, &now);
    width = now.right - now.left;
    height = now.bottom - now.top;
  }
  int left = toScreen(g.left), top = toScreen(g.top);
  if (form_->centered()) {
    // In the middle of the window that opens it, or of the screen.
    RECT over = work;
    if (owner_ && IsWindowVisible(owner_)) GetWindowRect(owner_, &over);
    left = (over.left + over.right - width) / 2;
    top = (over.top + over.bottom - height) / 2;
  }
  SetWindowPos(frame_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  layoutViewport();
}

void FormWindow::act(const std::function<void()>& action) {
  if (!form_) return;
  frontEnd_.act(action);
}

void FormWindow::controlChanged(ui::Control& control) { renderControl(control); }

void FormWindow::focusChanged(ui::Control*) {
  if (building_) return;
  applyModelFocus();
}

void FormWindow::applyModelFocus() {
  if (!form_) return;
  ui::Control* focused = form_->focused();
  RenderGuard guard(*this);
  // The control left shows no selection any more.
  if (ControlWindow* left = lastFocused_; left && &left->control() != focused) left->render();
  lastFocused_ = focused ? viewOf(*focused) : nullptr;
  // Only the active window holds the keyboard focus; the others take it
  // when they are activated (WM_SETFOCUS).
  if (GetActiveWindow() != frame_) return;
  ControlWindow* view = focused ? viewOf(*focused) : nullptr;
  HWND target = view ? view->focusWindow() : nullptr;
  if (!target || !IsWindowVisible(target)) target = frame_;
  if (GetFocus() != target) SetFocus(target);
  if (view) view->render();
}

void FormWindow::formChanged() {
  if (!form_) return;
  {
    RenderGuard guard(*this);
    renderCaption();
  }
  // The model placed or sized the window by code.
  const ui::Geometry g = form_->geometry();
  if (g.left != placed_.left || g.top != placed_.top || g.width != placed_.width || g.height != placed_.height) {
    placed_ = g;
    const ui::Geometry screen = toScreen(g);
    if (g.width > 0 && g.height > 0)
      SetWindowPos(canvas_, nullptr, 0, 0, screen.width, screen.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsWindowVisible(frame_) && !IsZoomed(frame_) && g.width > 0 && g.height > 0) placeWindow();
    layoutViewport();
  }
  // A modal loop looks at the form after each message: wake it.
  if (modal_) PostMessageW(frame_, WM_NULL, 0, 0);
  if (!form_->visible() && IsWindowVisible(frame_)) hideWindow();
  if (form_->visible() && !IsWindowVisible(frame_) && !modal_) showWindow();
}

void FormWindow::popupRequested(ui::PopupMenu& menu, int x, int y) {
  if (!form_) return;
  frontEnd_.noteNestedLoop();
  HMENU popup = CreatePopupMenu();
  std::vector<std::string> names;
  for (const ui::PopupMenu::Item& item : menu.items()) {
    if (!item.visible) continue;
    if (item.caption == "-") {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    names.push_back(item.name);
    const std::wstring caption = toWide(item.caption);
    AppendMenuW(popup, MF_STRING | (item.enabled ? 0 : MF_GRAYED), names.size(), caption.c_str());
  }
  POINT at{x, y};
  ClientToScreen(canvas_, &at);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, frame_, nullptr));
  DestroyMenu(popup);
  if (chosen == 0 || chosen > names.size() || !form_) return;
  const std::string name = names[chosen - 1];
  act([&menu, name] { menu.pick(name); });
}

bool FormWindow::controlMessage(ControlWindow& view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (!form_ || destroying_) return false;
  if (view.message(hwnd, msg, wp, lp, result)) return true;
  if (tooltips_ && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN ||
                    msg == WM_RBUTTONUP)) {
    // The hint's tooltip follows the mouse over the control.
    MSG relayed{view.hwnd() ? view.hwnd() : hwnd, msg, wp, lp, 0, {0, 0}};
    if (relayed.hwnd != hwnd) {
      POINT at = pointOf(lp);
      MapWindowPoints(hwnd, relayed.hwnd, &at, 1);
      relayed.lParam = MAKELPARAM(at.x, at.y);
    }
    SendMessageW(tooltips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  switch (msg) {
    case WM_GETDLGCODE:
      // Every key is the model's, also in a host's dialog.
      result = view.callNative(hwnd, msg, wp, lp) | DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return keyDown(&view, hwnd, msg, wp, lp, result);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // A key's release does nothing by itself (a button would click on
      // the space bar's): the model acted on the press.
      if (msg == WM_SYSKEYUP) return false;
      return !view.editsNatively(ui::KeyStroke{ui::Key::Character, {}, U'0'});
    case WM_CHAR:
    case WM_IME_CHAR: return character(&view, hwnd, msg, wp, lp, result);
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      // The native edit never changes its text behind the model's back.
      if (!view.modelEditsText()) return false;
      result = 0;
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (mousePress(view, hwnd, msg, lp)) {
        result = 0;
        return true;
      }
      return false;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: return mouseRelease(view, hwnd, msg, wp, lp, result);
    case WM_MOUSEWHEEL: {
      // A list or a date changes by the wheel only while it has the focus;
      // over every other control the wheel scrolls what holds it.
      const ui::ControlKind kind = view.control().kind();
      if (kind == ui::ControlKind::ScrollBox || kind == ui::ControlKind::DataGrid) return false;
      const bool turnsValue = kind == ui::ControlKind::ComboBox || kind == ui::ControlKind::DatePicker ||
                              kind == ui::ControlKind::SpinEdit;
      if (turnsValue && form_->focused() == &view.control()) return false;
      wheel(&view, wp, lp);
      result = 0;
      return true;
    }
    case WM_CONTEXTMENU:
      // The control's own menu, if the model gives it one; never the
      // native one (a paste from it would bypass the model).
      if (ui::PopupMenu* menu = view.control().popupMenu()) {
        POINT at = pointOf(lp);
        if (at.x == -1 && at.y == -1) {
          at = POINT{0, 0};
          ClientToScreen(view.hwnd(), &at);
        }
        ScreenToClient(canvas_, &at);
        act([menu, at] { menu->popup(at.x, at.y); });
      }
      result = 0;
      return true;
    case WM_SETCURSOR:
      if (frontEnd_.winDialogs().waiting()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        result = TRUE;
        return true;
      }
      return false;
    default: return false;
  }
}

bool FormWindow::keyDown(ControlWindow* view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  const ui::Shift shift = currentShift();
  result = 0;
  // Alt+F4 closes the window as the system does.
  if (msg == WM_SYSKEYDOWN && wp == VK_F4) return false;
  if (clipboardKey(view, wp, shift)) return true;
  const std::optional<ui::KeyStroke> key = keyDownStroke(wp, shift);
  if (!key) {
    // Alt and a letter: a label's mnemonic, if one has it; other Alt
    // combinations (the system menu) and F10 are the system's.
    if (msg == WM_SYSKEYDOWN && wp >= 'A' && wp <= 'Z' && !shift.ctrl && form_) {
      bool taken = false;
      act([&] { taken = form_->pressMnemonic(static_cast<char32_t>('a' + (wp - 'A'))); });
      if (taken) return true;
    }
    if (msg == WM_SYSKEYDOWN) return false;
    // A key that types a character arrives again as WM_CHAR; only a
    // control that edits characters itself sees its key-down.
    return !(view && view->editsNatively(ui::KeyStroke{ui::Key::Character, shift, U'0'}));
  }
  return dispatchKey(view, hwnd, msg, wp, lp, *key, result);
}

bool FormWindow::character(ControlWindow* view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  const auto unit = static_cast<wchar_t>(wp);
  // Enter, Esc, Backspace and Tab went with their key-down; other control
  // characters (Ctrl+letters) are shortcuts, not typing.
  if (unit < 0x20 || unit == 0x7F) return true;
  char32_t ch = unit;
  if (IS_HIGH_SURROGATE(unit)) {
    pendingHighSurrogate_ = unit;
    return true;
  }
  if (IS_LOW_SURROGATE(unit)) {
    if (!pendingHighSurrogate_) return true;
    ch = 0x10000 + ((static_cast<char32_t>(pendingHighSurrogate_) - 0xD800) << 10) + (static_cast<char32_t>(unit) - 0xDC00);
    pendingHighSurrogate_ = 0;
  }
  ui::Shift shift = currentShift();
  // Ctrl+Alt is AltGr, which types characters.
  if (shift.ctrl && shift.alt) shift.ctrl = shift.alt = false;
  ui::KeyStroke key{ui::Key::Character, shift, ch};
  return dispatchKey(view, hwnd, msg == WM_IME_CHAR ? WM_CHAR : msg, wp, lp, key, result);
}

bool FormWindow::dispatchKey(ControlWindow* view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const ui::KeyStroke& key,
                             LRESULT& result) {
  if (!form_) return true;
  ControlWindow* target = form_->focused() ? viewOf(*form_->focused()) : nullptr;
  if (target) target->pushSelection();
  const bool mayEditNatively = target && target == view && view->editsNatively(key);
  if (!mayEditNatively) {
    // The model does all of this key's work.
    act([&] { form_->pressKey(key.key, key.shift, key.ch); });
    return true;
  }
  ui::KeyOutcome outcome;
  const unsigned long loopsBefore = frontEnd_.nestedLoops();
  act([&] { outcome = ui::deliverKey(*form_, key); });
  if (!form_ || !outcome.reachedEditing) return true;
  // A dialog shown meanwhile took the key's moment; the control does not
  // act on it afterwards.
  if (frontEnd_.nestedLoops() != loopsBefore) return true;
  if (msg == WM_CHAR && outcome.key.ch != key.ch) {
    if (outcome.key.ch == 0 || outcome.key.ch > 0xFFFF) return true;
    wp = static_cast<WPARAM>(outcome.key.ch);
  }
  result = view->nativeKey(hwnd, msg, wp, lp);
  if (form_) view->pushSelection();
  return true;
}

bool FormWindow::clipboardKey(ControlWindow* view, WPARAM wp, ui::Shift shift) {
  if (!view || !view->modelEditsText() || !form_) return false;
  const bool ctrl = shift.ctrl && !shift.alt;
  ui::Control& c = view->control();
  auto copy = [view] {
    view->pushSelection();
    const std::wstring text = view->selectedText();
    if (text.empty() || !OpenClipboard(view->hwnd())) return;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* p = GlobalLock(memory)) {
        CopyMemory(p, text.c_str(), bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
      } else {
        GlobalFree(memory);
      }
    }
    CloseClipboard();
  };
  if ((ctrl && (wp == 'C' || wp == VK_INSERT)) || (ctrl && wp == 'X') || (shift.shift && !ctrl && wp == VK_DELETE)) {
    // Cutting copies; the text stays until the person deletes it with a
    // key the model sees.
    copy();
    return true;
  }
  if (ctrl && wp == 'A') {
    act([&c] { c.selectAll(); });
    return true;
  }
  if ((ctrl && wp == 'V') || (shift.shift && !ctrl && wp == VK_INSERT)) {
    view->pushSelection();
    std::wstring text;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(view->hwnd())) {
      if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
          text = p;
          GlobalUnlock(data);
        }
      }
      CloseClipboard();
    }
    typeIntoModel(text);
    return true;
  }
  return false;
}

void FormWindow::typeIntoModel(const std::wstring& text) {
  const std::string typed = printable(text);
  if (typed.empty()) return;
  act([this, &typed] { form_->typeText(typed); });
}

bool FormWindow::mousePress(ControlWindow& view, HWND hwnd, UINT msg, LPARAM lp) {
  ui::Control& c = view.control();
  if (msg == WM_MBUTTONDOWN && view.modelEditsText()) return true;
  const std::optional<ui::MouseButton> button = buttonOf(msg);
  if (!button) return false;
  if (*button == ui::MouseButton::Left && c.canFocus() && c.showing() && c.effectivelyEnabled() &&
      form_->focused() != &c) {
    const unsigned long loopsBefore = frontEnd_.nestedLoops();
    act([&c] { c.setFocus(); });
    if (!form_) return true;
    // The exit or enter handlers moved the focus elsewhere or asked the
    // person something: this press is spent.
    if (form_->focused() != &c || frontEnd_.nestedLoops() != loopsBefore) return true;
  }
  if (!view.hwnd()) return true;
  POINT at = pointOf(lp);
  MapWindowPoints(hwnd, view.hwnd(), &at, 1);
  // The model's coordinates are the form file's.
  at = POINT{toDesign(at.x), toDesign(at.y)};
  const ui::Shift shift = currentShift();
  if (msg == WM_LBUTTONDBLCLK) {
    if (c.onDblClick) act([&c] { c.onDblClick(c); });
  } else if (c.onMouseDown) {
    act([&] { c.onMouseDown(c, *button, shift, at.x, at.y); });
  }
  return !form_;
}

bool FormWindow::mouseRelease(ControlWindow& view, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // The control's own release first: a button's or a check box's click
  // (the model's click) comes before the mouse-up event, as in the Windows
  // toolkit.
  result = view.callNative(hwnd, msg, wp, lp);
  if (!form_ || !IsWindow(hwnd) || !view.hwnd()) return true;
  ui::Control& c = view.control();
  const std::optional<ui::MouseButton> button = buttonOf(msg);
  POINT at = pointOf(lp);
  MapWindowPoints(hwnd, view.hwnd(), &at, 1);
  // The model's coordinates are the form file's.
  at = POINT{toDesign(at.x), toDesign(at.y)};
  RECT inside;
  GetClientRect(view.hwnd(), &inside);
  if (msg == WM_LBUTTONUP && c.kind() == ui::ControlKind::Label && PtInRect(&inside, at))
    act([&c] { static_cast<ui::Label&>(c).click(); });
  if (!form_) return true;
  if (button && c.onMouseUp) {
    const ui::Shift shift = currentShift();
    act([&] { c.onMouseUp(c, *button, shift, at.x, at.y); });
  }
  if (form_ && form_->focused() == &c) view.pushSelection();
  return true;
}

void FormWindow::wheel(ControlWindow* view, WPARAM wp, LPARAM) {
  // The nearest scroll box around the control, else the window.
  for (const ui::Control* c = view ? view->control().parent() : nullptr; c; c = c->parent())
    if (c->kind() == ui::ControlKind::ScrollBox)
      if (ControlWindow* box = viewOf(*c)) {
        static_cast<ScrollBoxWindow*>(box)->wheel(GET_WHEEL_DELTA_WPARAM(wp));
        return;
      }
  const int delta = GET_WHEEL_DELTA_WPARAM(wp);
  const int lines = std::max(1, std::abs(delta) / WHEEL_DELTA) * 3;
  for (int i = 0; i < lines; ++i) scrollViewport(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
}

bool FormWindow::containerMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (destroying_) return false;
  ControlWindow* owner = (hwnd == canvas_ || hwnd == viewport_) ? nullptr : viewOfWindow(hwnd);
  switch (msg) {
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lp);
      if (!from || !form_) return false;
      if (ControlWindow* v = viewOfWindow(from); v && !rendering()) v->command(from, HIWORD(wp));
      result = 0;
      return true;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      if (!header || !form_) return false;
      if (ControlWindow* v = viewOfWindow(header->hwndFrom)) return v->notify(*header, result);
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      HWND from = reinterpret_cast<HWND>(lp);
      auto* dc = reinterpret_cast<HDC>(wp);
      if (ControlWindow* v = viewOfWindow(from); v && form_) {
        result = reinterpret_cast<LRESULT>(v->colours(dc, from));
        return true;
      }
      return false;
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      const COLORREF colour = owner ? owner->background() : (hwnd == viewport_ ? background() : background());
      FillRect(reinterpret_cast<HDC>(wp), &r, solidBrush(colour));
      result = 1;
      return true;
    }
    case WM_PAINT: {
      if (!owner) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      owner->paint(dc, r);
      EndPaint(hwnd, &ps);
      result = 0;
      return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (hwnd == viewport_ && lp == 0) {
        scrollViewport(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wp));
        result = 0;
        return true;
      }
      return false;
    case WM_MOUSEWHEEL:
      if (owner) return false;
      wheel(nullptr, wp, lp);
      result = 0;
      return true;
    default: return false;
  }
}

LRESULT FormWindow::frameMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      if (viewport_ && canvas_) layoutViewport();
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, solidBrush(frameWidth() > 0 ? kOwnFrame : background()));
      return 1;
    }
    case WM_GETMINMAXINFO: {
      // Maximized, a window without the system's border covers the work
      // area, as a bordered one does.
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      RECT work;
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      if (form_ && form_->borderless()) {
        info->ptMaxPosition = POINT{work.left, work.top};
        info->ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (form_) frontEnd_.activationChanged(*this, LOWORD(wp) != WA_INACTIVE, reinterpret_cast<HWND>(lp));
      if (LOWORD(wp) != WA_INACTIVE) {
        if (canvas_) applyModelFocus();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (canvas_) applyModelFocus();
      return 0;
    case WM_CLOSE:
      // The person closes the window: the model decides (its close event
      // runs and it hides the form, which hides this window).
      if (!form_) {
        ShowWindow(hwnd, SW_HIDE);
        return 0;
      }
      act([this] { form_->close(); });
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Keys that reach the window itself: no control has the focus.
      LRESULT result = 0;
      if (keyDown(nullptr, hwnd, msg, wp, lp, result)) return result;
      break;
    }
    case WM_CHAR: {
      LRESULT result = 0;
      if (character(nullptr, hwnd, msg, wp, lp, result)) return result;
      break;
    }
    case WM_MOUSEWHEEL:
      wheel(nullptr, wp, lp);
      return 0;
    case WM_SETCURSOR:
      if (frontEnd_.winDialogs().waiting()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_DESTROY:
      if (!destroying_) {
        // Someone else destroyed the window (its owner went).
        destroying_ = true;
        for (auto& [control, view] : views_) view->detach();
        frame_ = viewport_ = canvas_ = nullptr;
        frontEnd_.windowDestroyed(*this);
      }
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace winview
