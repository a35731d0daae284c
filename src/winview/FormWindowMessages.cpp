// Where the Win32 form window's messages go: a control's (subclassed)
// window, the containers (viewport, canvas, panels, group boxes, scroll
// boxes) and the top-level window.
#include "winview/FormWindow.h"

#include "ui/OwnFrame.h"
#include "winview/ControlWindow.h"
#include "winview/Gdi.h"
#include "winview/MouseMapping.h"
#include "winview/WinDialogs.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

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
      FillRect(reinterpret_cast<HDC>(wp), &r, solidBrush(frameWidth() > 0 ? toColorRef(ui::kOwnFrameColor) : background()));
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
