// Windows of buttons, labels and the containers.
#include <algorithm>

#include "ui/Form.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

namespace {

DWORD labelStyle(ui::Align a) {
  switch (a) {
    case ui::Align::Right: return SS_RIGHT;
    case ui::Align::Center: return SS_CENTER;
    case ui::Align::Left: break;
  }
  // A label shows its text on one line, as the Windows toolkit's does.
  return SS_LEFTNOWORDWRAP;
}

// The DrawText counterpart of labelStyle, for a caption that PanelWindow paints itself.
UINT textFormat(ui::Align a) {
  switch (a) {
    case ui::Align::Right: return DT_RIGHT;
    case ui::Align::Center: return DT_CENTER;
    case ui::Align::Left: break;
  }
  return DT_LEFT;
}

// Compares before writing, so that rendering an unchanged text neither sends WM_SETTEXT nor makes
// the control repaint.
void setText(HWND hwnd, const std::string& utf8) {
  const std::wstring text = toWide(utf8);
  if (windowText(hwnd) != text) SetWindowTextW(hwnd, text.c_str());
}

// r is in the parent's client coordinates. The window starts hidden unless style holds WS_VISIBLE,
// and the form travels as the creation parameter, which the window procedure receives in
// CREATESTRUCT.
HWND makeContainer(FormWindow& form, HWND parent, DWORD style, DWORD exStyle, RECT r) {
  return CreateWindowExW(exStyle, WinFrontEnd::containerClass(), L"",
                         WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, nullptr, form.instance(), &form);
}

}  // namespace

HWND ButtonWindow::createWindow(HWND parent) {
  // Enter is the model's key: no button of the window is a default button.
  return makeWindow(WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, 0, parent);
}

// Other notifications of the button, such as focus changes, are ignored; a click runs on the model
// inside form_.act.
void ButtonWindow::command(HWND, UINT code) {
  if (code != BN_CLICKED) return;
  form_.act([this] { static_cast<ui::Button&>(control_).click(); });
}

void ButtonWindow::renderState() { setText(hwnd(), control_.caption()); }

HWND LabelWindow::createWindow(HWND parent) {
  // Kept so that renderState can tell when the model's alignment has moved away from the window's
  // style.
  shownAlignment_ = control_.alignment();
  // SS_NOTIFY: the label takes clicks; SS_NOPREFIX: "&" is a character,
  // except in a label that names a control by its mnemonic.
  const bool mnemonic = !static_cast<const ui::Label&>(control_).focusControl().empty();
  return makeWindow(WC_STATICW, SS_NOTIFY | (mnemonic ? 0 : SS_NOPREFIX) | labelStyle(shownAlignment_), 0, parent);
}

// Labels are drawn on their container unless the form gives them a colour.
bool LabelWindow::paintsBackground() const { return !(control_.color() == ui::colors::White); }

void LabelWindow::renderState() {
  setText(hwnd(), control_.caption());
  if (control_.alignment() != shownAlignment_) {
    shownAlignment_ = control_.alignment();
    // SS_TYPEMASK covers just the type bits, where the alignment lives, so SS_NOTIFY and
    // SS_NOPREFIX survive the change. The new style alone repaints nothing, hence the
    // InvalidateRect below.
    LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
    SetWindowLongPtrW(hwnd(), GWL_STYLE, style | static_cast<LONG_PTR>(labelStyle(shownAlignment_)));
    InvalidateRect(hwnd(), nullptr, TRUE);
  }
}

HWND PanelWindow::createWindow(HWND parent) {
  HWND p = makeContainer(form_, parent, 0, 0, placement());
  SendMessageW(p, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont(control_.bold())), FALSE);
  return p;
}

void PanelWindow::renderState() { InvalidateRect(hwnd(), nullptr, TRUE); }

// The order matters: the fill would cover an edge drawn earlier, and BF_ADJUST shrinks r by the
// drawn edge, so the caption is then laid out inside the bevel.
void PanelWindow::paint(HDC dc, const RECT& client) {
  RECT r = client;
  FillRect(dc, &r, solidBrush(background()));
  switch (static_cast<const ui::Container&>(control_).bevel()) {
    case ui::Container::Bevel::None: break;
    case ui::Container::Bevel::Raised: DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST); break;
    case ui::Container::Bevel::Lowered: DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST); break;
  }
  const std::wstring text = toWide(control_.caption());
  if (text.empty()) return;
  HGDIOBJ old = SelectObject(dc, controlFont(control_.bold()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, control_.effectivelyEnabled() ? toColorRef(control_.fontColor()) : GetSysColor(COLOR_GRAYTEXT));
  InflateRect(&r, -2, 0);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            textFormat(control_.alignment()) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

// A group box is two windows: the container, and inside it a BS_GROUPBOX button that draws the
// frame and caption. Both belong to this object, so the frame is registered with the form here and
// taken out again in detach.
HWND GroupBoxWindow::createWindow(HWND parent) {
  HWND box = makeContainer(form_, parent, 0, 0, placement());
  const ui::Geometry g = toScreen(control_.geometry());
  frame_ = CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, g.width, g.height, box,
                           nullptr, form_.instance(), nullptr);
  SendMessageW(frame_, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont(control_.bold())), FALSE);
  form_.registerWindow(frame_, *this);
  return box;
}

// The frame fills the whole container, so it has to lie below its siblings; higher up it could
// cover the controls inside the box.
void GroupBoxWindow::lowerFrame() {
  if (frame_) SetWindowPos(frame_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The form is told while the handle is still known. The cleared handle then turns lowerFrame and
// renderState into no-ops.
void GroupBoxWindow::detach() {
  if (frame_) form_.windowGone(frame_);
  frame_ = nullptr;
  ControlWindow::detach();
}

void GroupBoxWindow::renderState() {
  if (!frame_) return;
  setText(frame_, control_.caption());
  RECT r;
  GetClientRect(hwnd(), &r);
  // The frame follows the container's client area; SWP_NOZORDER keeps it where lowerFrame put it.
  SetWindowPos(frame_, nullptr, 0, 0, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  SendMessageW(frame_, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont(control_.bold())), TRUE);
}

// The outer window carries the border and the bars and clips; inner_ is the surface that slides
// beneath it. Its 10 by 10 size is provisional until fitContents measures the contents.
HWND ScrollBoxWindow::createWindow(HWND parent) {
  HWND box = makeContainer(form_, parent, WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, placement());
  inner_ = CreateWindowExW(0, WinFrontEnd::containerClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10,
                           10, box, nullptr, form_.instance(), &form_);
  form_.registerWindow(inner_, *this);
  return box;
}

void ScrollBoxWindow::detach() {
  if (inner_) form_.windowGone(inner_);
  inner_ = nullptr;
  ControlWindow::detach();
}

void ScrollBoxWindow::renderState() {
  if (inner_) InvalidateRect(inner_, nullptr, TRUE);
  fitContents();
}

// Measures the visible children, decides which bars are needed, sets their ranges and moves
// inner_. Scrolling and bringIntoView also end here, so position_ is brought back into range in
// one place.
void ScrollBoxWindow::fitContents() {
  if (!inner_ || !hwnd()) return;
  int width = 0, height = 0;
  for (const ui::Control* c : control_.children()) {
    if (!c->visible()) continue;
    const ui::Geometry g = toScreen(c->geometry());
    // The extent is the furthest right and bottom edge, counted from the origin: a child at left
    // 150 with width 60 needs 210.
    width = std::max(width, g.left + g.width);
    height = std::max(height, g.top + g.height);
  }
  // The bars show where the contents do not fit.
  RECT outer;
  // The window rectangle is used because the client area already depends on the bars shown now,
  // which are about to be decided anew.
  GetWindowRect(hwnd(), &outer);
  const int edge = 2 * GetSystemMetrics(SM_CXEDGE);
  bool horizontal = false, vertical = false;
  // A bar takes room from the other direction, so one pass is not enough. With 200 by 100 inside
  // the edge, bars of 17 and contents of 190 by 120, the first pass asks for the vertical bar
  // only; the second has a width of 183 left and adds the horizontal one.
  for (int pass = 0; pass < 2; ++pass) {
    const int w = outer.right - outer.left - edge - (vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int h = outer.bottom - outer.top - edge - (horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    horizontal = width > w;
    vertical = height > h;
  }
  ShowScrollBar(hwnd(), SB_HORZ, horizontal);
  ShowScrollBar(hwnd(), SB_VERT, vertical);
  RECT area;
  // Read after ShowScrollBar, so that the page sizes leave out the space the bars take.
  GetClientRect(hwnd(), &area);
  // nMax is the last unit, inclusive: content 300 with page 100 gives nMax 299 and a highest
  // position of 200. Contents that fit get an empty range and position 0. The position is a
  // reference, so position_ itself is corrected when the contents shrink or the box grows.
  auto setBar = [&](int bar, int content, int page, LONG& position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = content > page ? content - 1 : 0;
    info.nPage = static_cast<UINT>(content > page ? page : 0);
    position = std::clamp<LONG>(position, 0, std::max(0, content - page));
    info.nPos = static_cast<int>(position);
    SetScrollInfo(hwnd(), bar, &info, TRUE);
  };
  setBar(SB_HORZ, width, area.right, position_.x);
  setBar(SB_VERT, height, area.bottom, position_.y);
  // A position of 40 puts inner_ at -40. It is at least as large as the client area, so it leaves
  // no part of the box bare when the contents are small.
  SetWindowPos(inner_, nullptr, -position_.x, -position_.y, std::max<int>(width, area.right),
               std::max<int>(height, area.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ScrollBoxWindow::bringIntoView(HWND window) {
  if (!inner_ || !hwnd()) return;
  RECT r;
  GetWindowRect(window, &r);
  // The two corners are converted to inner_'s coordinates, the same ones position_ counts in, so
  // the result does not depend on how far the box is scrolled now.
  MapWindowPoints(HWND_DESKTOP, inner_, reinterpret_cast<POINT*>(&r), 2);
  RECT area;
  GetClientRect(hwnd(), &area);
  const POINT before = position_;
  keepInSight(position_.x, r.left, r.right, area.right);
  keepInSight(position_.y, r.top, r.bottom, area.bottom);
  if (position_.x != before.x || position_.y != before.y) fitContents();
}

// Changes position_ without checking its range, since fitContents clamps it. The SB_LINEUP family
// has the same values as SB_LINELEFT and its kin, so one switch serves both bars.
void ScrollBoxWindow::scroll(int bar, int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(hwnd(), bar, &info)) return;
  LONG& position = bar == SB_HORZ ? position_.x : position_.y;
  switch (code) {
    case SB_LINEUP: position -= 20; break;
    case SB_LINEDOWN: position += 20; break;
    case SB_PAGEUP: position -= static_cast<LONG>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<LONG>(info.nPage); break;
    case SB_THUMBTRACK:
    // Taken from GetScrollInfo because the message itself carries only 16 bits of the thumb's
    // position.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    // nMax lies beyond the highest position; the clamp brings 299 back to 200 for content 300 and
    // page 100.
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  fitContents();
}

// A notch is three line steps, 60 pixels, and a delta smaller than WHEEL_DELTA counts as a whole
// notch. A delta of 240 gives six steps up, 120 pixels.
void ScrollBoxWindow::wheel(int delta) {
  const int lines = std::max(1, std::abs(delta) / WHEEL_DELTA) * 3;
  for (int i = 0; i < lines; ++i) scroll(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
}

// Returns true when the message is dealt with and result is set. Messages of inner_, which is
// registered to this object too, are left alone.
bool ScrollBoxWindow::message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (hwnd != this->hwnd()) return false;
  switch (msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A scroll bar or up-down control passes its own window in lp; the box's built-in bars pass
      // 0.
      if (lp != 0) return false;
      scroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wp));
      result = 0;
      return true;
    case WM_MOUSEWHEEL:
      wheel(GET_WHEEL_DELTA_WPARAM(wp));
      result = 0;
      return true;
    default: return false;
  }
}

}  // namespace winview
