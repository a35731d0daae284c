// Windows of the text controls: edits, numeric edits, labelled edits, spin
// edits.
#include <algorithm>

#include "ui/Form.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/WinText.h"

namespace winview {

namespace {

DWORD alignmentStyle(ui::Align a) {
  switch (a) {
    case ui::Align::Right: return ES_RIGHT;
    case ui::Align::Center: return ES_CENTER;
    case ui::Align::Left: break;
  }
  return ES_LEFT;
}

// Writes the model's text and selection into an edit, leaving the window
// alone where it already agrees. Only the focused control shows its
// selection (an edit without the focus hides its own).
void renderEdit(HWND e, const ui::Control& c) {
  const std::wstring text = toWide(c.text());
  // The text goes first: setting it resets the edit's selection, which is then restored below.
  if (windowText(e) != text) SetWindowTextW(e, text.c_str());
  SendMessageW(e, EM_SETREADONLY, c.readOnly(), 0);
  if (!c.focused()) return;
  // Both ends are converted against the text, not the length by itself, because the edit counts
  // UTF-16 units and a character may take two.
  const int start = toUnitPosition(text, c.selStart());
  const int end = toUnitPosition(text, c.selStart() + c.selLength());
  DWORD from = 0, to = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  if (static_cast<int>(from) != start || static_cast<int>(to) != end) SendMessageW(e, EM_SETSEL, start, end);
}

// The way back from renderEdit: the selection the window shows is written to the model, and only
// when it differs, so an unchanged one causes no model call.
void pushEditSelection(HWND e, ui::Control& c) {
  const std::wstring text = windowText(e);
  DWORD from = 0, to = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const int start = toModelPosition(text, static_cast<int>(from));
  const int length = toModelPosition(text, static_cast<int>(to)) - start;
  if (start != c.selStart() || length != c.selLength()) c.setSelection(start, length);
}

std::wstring editSelection(HWND e) {
  const std::wstring text = windowText(e);
  DWORD from = 0, to = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  // An empty selection gives an empty string, and the end is cut to the text's length. In "abcde",
  // 1 to 3 gives "bc".
  if (to <= from || from >= text.size()) return {};
  return text.substr(from, std::min<size_t>(to, text.size()) - from);
}

// The size of a text in a window's font.
SIZE textSize(HWND hwnd, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  // An empty text is measured as a blank to get the height of a line; its width is then set back
  // to 0.
  GetTextExtentPoint32W(dc, text.empty() ? L" " : text.c_str(), static_cast<int>(text.empty() ? 1 : text.size()), &size);
  if (text.empty()) size.cx = 0;
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size;
}

}  // namespace

// An edit that never edits: every key and every paste reaches the model
// through the form's handling; this window shows the result.
HWND EditWindow::createWindow(HWND parent) {
  shownAlignment_ = shownAlignment();
  return makeWindow(WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL | alignmentStyle(shownAlignment_), WS_EX_CLIENTEDGE, parent);
}

void EditWindow::renderState() {
  HWND e = editWindow();
  if (!e) return;
  if (shownAlignment() != shownAlignment_) {
    shownAlignment_ = shownAlignment();
    // ES_LEFT is 0, so clearing the centre and right bits already means left; the other edit
    // styles stay.
    LONG_PTR style = GetWindowLongPtrW(e, GWL_STYLE) & ~static_cast<LONG_PTR>(ES_LEFT | ES_CENTER | ES_RIGHT);
    SetWindowLongPtrW(e, GWL_STYLE, style | static_cast<LONG_PTR>(alignmentStyle(shownAlignment_)));
    InvalidateRect(e, nullptr, TRUE);
  }
  renderEdit(e, control_);
}

void EditWindow::pushSelection() {
  if (HWND e = editWindow()) pushEditSelection(e, control_);
}

std::wstring EditWindow::selectedText() const { return editWindow() ? editSelection(editWindow()) : std::wstring(); }

// Left is not shown as such: anything but centred appears on the right, whatever the model's
// alignment says.
ui::Align NumericEditWindow::shownAlignment() const {
  return control_.alignment() == ui::Align::Center ? ui::Align::Center : ui::Align::Right;
}

// Without the focus, a text too wide for the edit is shown in a smaller font; with the focus, the
// normal font comes back for editing.
void NumericEditWindow::renderState() {
  EditWindow::renderState();
  HWND e = editWindow();
  if (!e) return;
  const bool bold = control_.bold();
  HFONT font = controlFont(bold);
  if (!control_.focused()) {
    RECT r{};
    SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // The edit's formatting rectangle, less two pixels, is what the text may fill.
    const int room = r.right - r.left - 2;
    const std::wstring text = toWide(control_.text());
    HDC dc = GetDC(e);
    // Tries the sizes from 16 down to 10 and keeps the first that fits. If none does, the loop
    // ends with size 10 and the text is cut off.
    for (int halfPoints = 16; halfPoints >= 10; --halfPoints) {
      font = controlFontOfSize(halfPoints, bold);
      HGDIOBJ old = SelectObject(dc, font);
      SIZE size{0, 0};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      // The font is taken out of the DC before the next size is tried or the DC is released.
      SelectObject(dc, old);
      if (size.cx <= room) break;
    }
    ReleaseDC(e, dc);
  }
  // WM_SETFONT repaints, so it is sent only on a change. The window is asked as well, since its
  // font may have been set by something other than this method.
  if (font != shownFont_ || reinterpret_cast<HFONT>(SendMessageW(e, WM_GETFONT, 0, 0)) != font) {
    shownFont_ = font;
    SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // renderEdit leaves the selection of an unfocused edit alone, so it is collapsed to the start
  // here.
  if (!control_.focused()) SendMessageW(e, EM_SETSEL, 0, 0);
}

// The caption is a sibling of the edit, not its child, because it lies outside the edit's
// rectangle. It is created without a size; renderState places it.
HWND LabeledEditWindow::createWindow(HWND parent) {
  caption_ = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0,
                             parent, nullptr, form_.instance(), nullptr);
  SendMessageW(caption_, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont()), FALSE);
  form_.registerWindow(caption_, *this);
  return EditWindow::createWindow(parent);
}

void LabeledEditWindow::detach() {
  if (caption_) form_.windowGone(caption_);
  caption_ = nullptr;
  EditWindow::detach();
}

// Serves both windows of the control: the caption gets the container's background, the edit what
// EditWindow chooses.
HBRUSH LabeledEditWindow::colours(HDC dc, HWND window) {
  if (window != caption_) return EditWindow::colours(dc, window);
  // The caption is drawn on the container.
  SetTextColor(dc, toColorRef(control_.fontColor()));
  SetBkMode(dc, TRANSPARENT);
  return solidBrush(containerBackground());
}

void LabeledEditWindow::renderState() {
  EditWindow::renderState();
  if (!caption_) return;
  const auto& c = static_cast<const ui::LabeledEdit&>(control_);
  const ui::Geometry g = toScreen(control_.geometry());
  const std::wstring text = toWide(c.labelCaption());
  if (windowText(caption_) != text) SetWindowTextW(caption_, text.c_str());
  const SIZE size = textSize(caption_, text);
  // At least 13 model units high, scaled to the screen, even when the font is lower.
  const int height = std::max<int>(size.cy, toScreen(13));
  // On the left, the caption ends 3 pixels before the edit and is centred on its height: an edit
  // at 100 and a text 40 wide put it from 57 to 97. Otherwise it stands one pixel above the edit,
  // at least as wide as the edit.
  if (c.labelPosition() == ui::LabeledEdit::LabelPosition::Left)
    SetWindowPos(caption_, nullptr, g.left - size.cx - 3, g.top + (g.height - height) / 2, size.cx, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  else
    SetWindowPos(caption_, nullptr, g.left, g.top - height - 1, std::max<int>(g.width, size.cx), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // A sibling does not follow the edit's visibility or enabled state, so both are copied from the
  // model. SW_SHOWNA shows it without activating it.
  ShowWindow(caption_, control_.visible() ? SW_SHOWNA : SW_HIDE);
  EnableWindow(caption_, control_.enabled());
}

// The arrows are a separate up-down control with no buddy window, so Windows neither places them
// nor writes numbers into the edit; renderState and notify do that work.
HWND SpinEditWindow::createWindow(HWND parent) {
  HWND edit = EditWindow::createWindow(parent);
  arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, 0, 0, 0, 0, parent, nullptr,
                            form_.instance(), nullptr);
  // Up is +1: the model steps its own value, the arrows keep none.
  SendMessageW(arrows_, UDM_SETRANGE32, 0, 100);
  // The middle of the range leaves room for a step either way, and since notify refuses the moves,
  // the position stays there.
  SendMessageW(arrows_, UDM_SETPOS32, 0, 50);
  form_.registerWindow(arrows_, *this);
  return edit;
}

void SpinEditWindow::detach() {
  if (arrows_) form_.windowGone(arrows_);
  arrows_ = nullptr;
  EditWindow::detach();
}

// The control's rectangle is shared out: with a width of 100 and arrows of 17, the edit gets 83
// and the arrows start right after it. A control narrower than the arrows leaves the edit a width
// of 0.
void SpinEditWindow::renderState() {
  EditWindow::renderState();
  if (!arrows_ || !hwnd()) return;
  const RECT r = placement();
  const int arrowWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int width = std::max<int>(0, r.right - r.left - arrowWidth);
  SetWindowPos(hwnd(), nullptr, r.left, r.top, width, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(arrows_, nullptr, r.left + width, r.top, arrowWidth, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(arrows_, control_.visible() ? SW_SHOWNA : SW_HIDE);
  EnableWindow(arrows_, control_.enabled() && !control_.readOnly());
}

// Turns a click on the arrows into a change of the model's value. Clicks during rendering or on a
// read-only control are swallowed: handled, but without effect.
bool SpinEditWindow::notify(const NMHDR& header, LRESULT& result) {
  if (header.code != UDN_DELTAPOS) return false;
  const int steps = reinterpret_cast<const NMUPDOWN&>(header).iDelta;
  result = TRUE;  // the arrows keep their position
  if (form_.rendering() || control_.readOnly()) return true;
  form_.act([this, steps] {
    auto& s = static_cast<ui::SpinEdit&>(control_);
    long long v = s.value() + steps;
    // Two zero limits mean no limits. With limits 1 and 10, a value of 9 and a step of 3 give 10,
    // not 12.
    if (s.minValue != 0 || s.maxValue != 0) v = std::clamp(v, s.minValue, s.maxValue);
    s.setValue(v);
  });
  return true;
}

}  // namespace winview
