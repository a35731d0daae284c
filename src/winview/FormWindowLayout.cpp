// The Win32 form window's place and size on the screen, and the viewport
// that scrolls its canvas (scroll bars and wheel).
#include "winview/FormWindow.h"

#include <algorithm>

#include "ui/OwnFrame.h"
#include "winview/ControlWindow.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"

namespace winview {

int FormWindow::frameWidth() const { return form_ ? ui::ownFrameWidth(*form_) : 0; }

// The outer window size for a design size: scaled first, then widened by the form's own frame and
// the system's border. At 120 DPI an 800 x 600 design gives 1000 x 750 before the borders. Left
// and top may be negative, so callers use only the differences.
RECT FormWindow::windowRectFor(const ui::Geometry& design) const {
  const ui::Geometry g = toScreen(design);
  RECT r{0, 0, g.width + 2 * frameWidth(), g.height + 2 * frameWidth()};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(frame_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(frame_, GWL_EXSTYLE)));
  return r;
}

// Takes the design's size from the canvas window, not from the form, so callers must size the
// canvas first. It is also the one place that clamps scroll_; other methods may leave it out of
// range and rely on this call.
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
  // The second pass takes off the bars found in the first. With a 400 x 300 viewport, 17-pixel
  // bars and a 390 x 320 design, the first pass wants only the vertical bar; the second has 383
  // pixels of width left and wants both. A third could change nothing.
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
  // Read again, since showing or hiding a bar changes the client area.
  GetClientRect(viewport_, &area);
  auto setBar = [&](int bar, int content, int page, LONG& position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, so the last position is nMax - nPage + 1. Content of 600 on a page
    // of 400 gives nMax 599 and a last position of 200, the same limit as the clamp below.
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

void keepInSight(LONG& position, LONG low, LONG high, LONG page) {
  constexpr LONG kMargin = 6;
  // Half the spare room, from 0 to 6: a 40-pixel control on a page of 100 gets 6, one of 96 gets
  // 2, one larger than the page gets 0.
  const LONG margin = std::clamp<LONG>((page - (high - low)) / 2, 0, kMargin);
  if (high + margin > position + page) position = high + margin - page;
  // Tested last, so that the start wins when the control does not fit. For 100 to 250 on a page of
  // 100 the line above gives 150, and this one brings it back to 100.
  if (low - margin < position) position = low - margin;
}

void FormWindow::scrollIntoView(const ControlWindow& view) {
  HWND window = view.hwnd();
  if (!window || !IsWindowVisible(window)) return;
  for (const ui::Control* c = view.control().parent(); c; c = c->parent())
    if (c->kind() == ui::ControlKind::ScrollBox)
      if (ControlWindow* box = viewOf(*c)) static_cast<ScrollBoxWindow*>(box)->bringIntoView(window);
  RECT r;
  // Measured after the scroll boxes have moved, as they shift the window. In canvas coordinates
  // the result does not depend on scroll_.
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, canvas_, reinterpret_cast<POINT*>(&r), 2);
  RECT area;
  GetClientRect(viewport_, &area);
  const POINT before = scroll_;
  keepInSight(scroll_.x, r.left, r.right, area.right);
  keepInSight(scroll_.y, r.top, r.bottom, area.bottom);
  if (scroll_.x != before.x || scroll_.y != before.y) layoutViewport();
}

void FormWindow::scrollViewport(int bar, int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(viewport_, bar, &info)) return;
  LONG& position = bar == SB_HORZ ? scroll_.x : scroll_.y;
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    // The horizontal codes (SB_LINELEFT and so on) have the same values, so these cases serve both
    // bars.
    case SB_LINEUP: position -= 20; break;
    case SB_LINEDOWN: position += 20; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    // nTrackPos holds the full 32-bit position; the scroll message itself carries only 16 bits of
    // it.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    // Beyond the last position on purpose; layoutViewport clamps it.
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
      // Placed while still hidden, so that the window appears at its final place and size.
      placeWindow();
      ShowWindow(frame_, SW_SHOW);
    }
    wasShown_ = true;
  }
  SetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(frame_);
  SetActiveWindow(frame_);
  layoutViewport();
  // Needs the steps above: the focus is set only in the active window, and scrolling the control
  // into sight needs the viewport's final size.
  applyModelFocus();
  UpdateWindow(frame_);
}

void FormWindow::hideWindow() {
  if (frame_ && IsWindowVisible(frame_)) ShowWindow(frame_, SW_HIDE);
}

void FormWindow::placeWindow() {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  {
    // A window that may shrink fits the inside the work area leaves it,
    // its anchored controls following; the model's change resizes the
    // canvas.
    const RECT frame = windowRectFor(ui::Geometry{});
    // The window around an empty design is all border, so the work area less that border is the
    // room for the design.
    const int roomWidth = (work.right - work.left) - (frame.right - frame.left);
    const int roomHeight = (work.bottom - work.top) - (frame.bottom - frame.top);
    // In design pixels, rounded down: the fitted window is no larger than
    // the room once scaled.
    const auto inDesign = [](int screenPixels) {
      // Rounding to the nearest can overshoot. At 120 DPI, 1002 screen pixels become 802, which
      // scales back to 1003, so the loop settles on 801.
      int design = toDesign(screenPixels);
      while (design > 0 && toScreen(design) > screenPixels) --design;
      return design;
    };
    placing_ = true;
    form_->fitWithin(inDesign(roomWidth), inDesign(roomHeight));
    placing_ = false;
  }
  // Read after the fitting, which may have changed it.
  const ui::Geometry g = form_->geometry();
  RECT r = windowRectFor(g);
  // A form that could not shrink enough is cut to the work area, and the viewport scrolls the
  // rest.
  int width = std::min<int>(r.right - r.left, work.right - work.left);
  int height = std::min<int>(r.bottom - r.top, work.bottom - work.top);
  // A form without a size keeps the window's present one.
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
    // The whole frame on the work area (a maximized owner's frame lies
    // partly beyond it).
    left = std::clamp<int>(left, work.left, std::max<int>(work.left, work.right - width));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the window is larger than the work area.
    top = std::clamp<int>(top, work.top, std::max<int>(work.top, work.bottom - height));
  }
  SetWindowPos(frame_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  layoutViewport();
}

void FormWindow::wheel(ControlWindow* view, WPARAM wp, LPARAM) {
  // The nearest scroll box around the control, else the window.
  for (const ui::Control* c = view ? view->control().parent() : nullptr; c; c = c->parent())
    if (c->kind() == ui::ControlKind::ScrollBox)
      if (ControlWindow* box = viewOf(*c)) {
        static_cast<ScrollBoxWindow*>(box)->wheel(GET_WHEEL_DELTA_WPARAM(wp));
        // The box takes the whole turn; the viewport does not move as well.
        return;
      }
  const int delta = GET_WHEEL_DELTA_WPARAM(wp);
  // Three line steps a notch: a delta of 240 gives 6 steps of 20 pixels, 120 in all.
  const int lines = std::max(1, std::abs(delta) / WHEEL_DELTA) * 3;
  for (int i = 0; i < lines; ++i) scrollViewport(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
}

}  // namespace winview
