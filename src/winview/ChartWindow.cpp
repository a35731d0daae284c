/*
 * Gives charts a plain child window and shared text helpers; a change of state only invalidates
 * the window, so the drawing itself waits for the next paint.
 */
#include "winview/ControlWindows.h"
#include "winview/FormWindow.h"
#include "winview/WinFrontEnd.h"

namespace winview {

HWND ChartWindow::createWindow(HWND parent) {
  const RECT r = placement();
  return CreateWindowExW(0, WinFrontEnd::containerClass(), L"", WS_CHILD | WS_CLIPSIBLINGS, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, parent, nullptr, form_.instance(), &form_);
}

void ChartWindow::renderState() { InvalidateRect(hwnd(), nullptr, TRUE); }

int ChartWindow::textWidth(HDC dc, const std::wstring& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// DT_NOCLIP lets text wider or taller than r run past it, so callers measure with textWidth()
// where that matters.
void ChartWindow::drawText(HDC dc, const std::wstring& text, RECT r, UINT format) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

}  // namespace winview
