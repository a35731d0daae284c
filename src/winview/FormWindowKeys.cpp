// The Win32 form window's keyboard: key-down and character messages sent
// to the model first, the native edit acting only on what the model let
// through, and the clipboard keys.
#include "winview/FormWindow.h"

#include "ui/TypedText.h"
#include "winview/ControlWindow.h"
#include "winview/KeyMapping.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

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
  const ui::NestedLoopWatch loops(frontEnd_.nestedLoops());
  act([&] { outcome = ui::deliverKey(*form_, key); });
  if (!form_ || !outcome.reachedEditing) return true;
  // A dialog shown meanwhile took the key's moment; the control does not
  // act on it afterwards.
  if (loops.loopRan()) return true;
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
  const std::string typed = ui::typedText(toUtf8(text));
  if (typed.empty()) return;
  act([this, &typed] { form_->typeText(typed); });
}

}  // namespace winview
