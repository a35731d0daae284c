/*
 * Ties a model control to its native windows by replacing their window procedures. create() gets
 * the window from the derived class and adopt() hooks it, storing the view and the previous
 * procedure as window properties that subclassProc reads on each message. A message the FormWindow
 * does not handle goes on to that previous procedure. render() works the other way, writing the
 * model's state to the window mostly where it differs. detach() cuts the view off, but the hook
 * stays until WM_NCDESTROY.
 */
#include "winview/ControlWindow.h"

#include "ui/Form.h"
#include "winview/Dpi.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/WinText.h"

namespace winview {

namespace {

const wchar_t kViewProperty[] = L"Prelvanto.ControlWindow";
// Kept apart from the view property so that the previous procedure can still be found after
// detach().
const wchar_t kNativeProperty[] = L"Prelvanto.NativeProc";

WNDPROC nativeProc(HWND hwnd) { return reinterpret_cast<WNDPROC>(GetPropW(hwnd, kNativeProperty)); }

// Every window of a control: the form sees its messages first.
LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Null after detach(); messages then go straight to the native procedure.
  auto* view = static_cast<ControlWindow*>(GetPropW(hwnd, kViewProperty));
  // Read before the WM_NCDESTROY branch removes the property, since that branch still has to
  // forward the message.
  WNDPROC native = nativeProc(hwnd);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native));
    RemovePropW(hwnd, kViewProperty);
    RemovePropW(hwnd, kNativeProperty);
    if (view) view->formWindow().windowGone(hwnd);
    return CallWindowProcW(native, hwnd, msg, wp, lp);
  }
  if (view) {
    LRESULT result = 0;
    if (view->formWindow().controlMessage(*view, hwnd, msg, wp, lp, result)) return result;
  }
  return CallWindowProcW(native, hwnd, msg, wp, lp);
}

}  // namespace

ControlWindow::ControlWindow(FormWindow& form, ui::Control& control) : form_(form), control_(control) {}

ControlWindow::~ControlWindow() = default;

void ControlWindow::create(HWND parent) {
  // Null for kinds without a window, such as popup menus; nothing is hooked then.
  hwnd_ = createWindow(parent);
  if (hwnd_) adopt(hwnd_);
}

void ControlWindow::adopt(HWND hwnd) {
  if (!hwnd) return;
  SetPropW(hwnd, kViewProperty, this);
  // Both properties must be in place before the procedure is swapped, because subclassProc depends
  // on them. Adopt a window only once: a second call would record subclassProc as its own native
  // procedure and recurse without end.
  SetPropW(hwnd, kNativeProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)));
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc));
  adopted_.push_back(hwnd);
  form_.registerWindow(hwnd, *this);
}

LRESULT ControlWindow::callNative(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) const {
  WNDPROC native = nativeProc(hwnd);
  // A window that was never adopted has no stored procedure and gets the system default.
  return native ? CallWindowProcW(native, hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

void ControlWindow::detach() {
  // Some windows may already be destroyed. The native procedure property is left, so surviving
  // windows keep working without the view.
  for (HWND hwnd : adopted_)
    if (IsWindow(hwnd)) RemovePropW(hwnd, kViewProperty);
  adopted_.clear();
  hwnd_ = nullptr;
}

HWND ControlWindow::makeWindow(const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND parent,
                               const wchar_t* text) {
  // Uses the virtual placement(), so a derived class can enlarge the initial rectangle. Unless the
  // style includes WS_VISIBLE, the window starts hidden and renderCommon() shows it.
  const RECT r = placement();
  HWND hwnd = CreateWindowExW(exStyle, windowClass, text, style | WS_CHILD | WS_CLIPSIBLINGS, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent, nullptr, form_.instance(), nullptr);
  if (hwnd) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont(control_.bold())), FALSE);
  return hwnd;
}

bool ControlWindow::editsNatively(const ui::KeyStroke& key) const { return ui::isNavigationKey(key.key); }

void ControlWindow::command(HWND, UINT) {}

bool ControlWindow::notify(const NMHDR&, LRESULT&) { return false; }

bool ControlWindow::message(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void ControlWindow::paint(HDC, const RECT&) {}

// Calls background() on the container's view, which may call back here for its own container, so
// the search climbs until a container paints its own colour or the form's background is reached.
COLORREF ControlWindow::containerBackground() const {
  if (const ui::Control* container = control_.parent())
    if (ControlWindow* view = form_.viewOf(*container)) return view->background();
  return form_.background();
}

COLORREF ControlWindow::background() const {
  if (!paintsBackground()) return containerBackground();
  const COLORREF own = toColorRef(control_.color());
  // Only the control's own colour is darkened here; a borrowed one arrives as the container shows
  // it.
  return control_.effectivelyEnabled() ? own : darker(own);
}

HBRUSH ControlWindow::colours(HDC dc, HWND) {
  const COLORREF back = background();
  SetTextColor(dc, toColorRef(control_.fontColor()));
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  return solidBrush(back);
}

RECT ControlWindow::placement() const {
  const ui::Geometry g = toScreen(control_.geometry());
  if (control_.alignTop()) {
    // Docked across the top of its container, below the docked siblings
    // created before it.
    int top = 0;
    // The model's left and top are ignored when docked. With visible docked siblings 30 and 20
    // high before it, a control 40 high spans 50 to 90. Hidden siblings take no room, so hiding
    // one moves later ones at their next render.
    int width = g.width;
    if (const ui::Control* parent = control_.parent()) {
      for (ui::Control* c : parent->children()) {
        if (c == &control_) break;
        if (c->alignTop() && c->visible()) top += toScreen(c->geometry()).height;
      }
      // The client width of the container's child area leaves out borders and scroll bars.
      if (ControlWindow* view = form_.viewOf(*parent); view && view->childArea()) {
        RECT area;
        GetClientRect(view->childArea(), &area);
        width = area.right;
      }
    } else {
      width = form_.form() ? toScreen(form_.form()->geometry()).width : g.width;
    }
    return RECT{0, top, width, top + g.height};
  }
  return RECT{g.left, g.top, g.left + g.width, g.top + g.height};
}

void ControlWindow::render() {
  if (!form_.form()) return;
  // A control without a window skips the common part but still runs renderState().
  if (hwnd_) renderCommon();
  renderState();
  renderedOnce_ = true;
}

void ControlWindow::renderCommon() {
  const RECT r = placement();
  // Compared with the last rectangle applied, not the window's actual position. The initial -1
  // values make the first pass differ from any ordinary placement.
  if (!EqualRect(&r, &placed_)) {
    placed_ = r;
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const bool enabled = control_.enabled();
  if ((IsWindowEnabled(hwnd_) != FALSE) != enabled) EnableWindow(hwnd_, enabled);
  const bool visible = control_.visible();
  // Reads the window's own style bit, because IsWindowVisible would also be false while a parent
  // is hidden.
  const bool shown = (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != visible) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  if (hint_ != control_.hint()) {
    hint_ = control_.hint();
    form_.setHint(hwnd_, hint_);
  }
  // The first pass sets the font even when the model's value equals the member's default; the
  // colour test below does the same for repainting.
  if (!renderedOnce_ || bold_ != control_.bold()) {
    bold_ = control_.bold();
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont(bold_)), TRUE);
  }
  if (!renderedOnce_ || !(colour_ == control_.color()) || !(fontColour_ == control_.fontColor())) {
    colour_ = control_.color();
    fontColour_ = control_.fontColor();
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

}  // namespace winview

#include "winview/ControlWindows.h"

namespace winview {

std::unique_ptr<ControlWindow> makeControlWindow(FormWindow& form, ui::Control& control) {
  switch (control.kind()) {
    case ui::ControlKind::Edit: return std::make_unique<EditWindow>(form, control);
    case ui::ControlKind::NumericEdit: return std::make_unique<NumericEditWindow>(form, control);
    case ui::ControlKind::LabeledEdit: return std::make_unique<LabeledEditWindow>(form, control);
    case ui::ControlKind::DatePicker: return std::make_unique<DatePickerWindow>(form, control);
    case ui::ControlKind::ComboBox: return std::make_unique<ComboBoxWindow>(form, control);
    // Both kinds share one view, whose createWindow() picks the button style.
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::RadioButton: return std::make_unique<CheckBoxWindow>(form, control);
    case ui::ControlKind::Button: return std::make_unique<ButtonWindow>(form, control);
    case ui::ControlKind::Label: return std::make_unique<LabelWindow>(form, control);
    case ui::ControlKind::Panel: return std::make_unique<PanelWindow>(form, control);
    case ui::ControlKind::GroupBox: return std::make_unique<GroupBoxWindow>(form, control);
    case ui::ControlKind::ScrollBox: return std::make_unique<ScrollBoxWindow>(form, control);
    case ui::ControlKind::SpinEdit: return std::make_unique<SpinEditWindow>(form, control);
    case ui::ControlKind::DataGrid: return std::make_unique<DataGridWindow>(form, control);
    case ui::ControlKind::PopupMenu: return std::make_unique<PopupMenuWindow>(form, control);
    case ui::ControlKind::BarChart: return std::make_unique<BarChartWindow>(form, control);
    case ui::ControlKind::LineChart: return std::make_unique<LineChartWindow>(form, control);
  }
  // A kind without a case gets the view that has no window.
  return std::make_unique<PopupMenuWindow>(form, control);
}

}  // namespace winview
