#pragma once
// A person's input to the Win32 front end's windows, as the system
// delivers it: key and mouse messages posted to the window that has the
// focus (or the one clicked), and the message loop of the host (with
// TranslateMessage, which makes the characters of the keys).
#include <string>

#include "winview/Win32.h"

namespace win32test {

// Dispatches every pending message of the thread, as the host's loop does.
inline void pump() {
  for (int round = 0; round < 3; ++round) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// A key pressed and released on the focused window; with `shift` the
// Shift key is held meanwhile.
inline void pressKey(UINT virtualKey, bool shift = false) {
  BYTE state[256];
  GetKeyboardState(state);
  if (shift) {
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
  }
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  HWND target = GetFocus();
  PostMessageW(target, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | (scan << 16)));
  pump();
  PostMessageW(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
  pump();
  if (shift) {
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
  }
}

// Types the text key by key (characters of the keyboard's keys).
inline void typeText(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT key = VkKeyScanW(c);
    pressKey(static_cast<UINT>(LOBYTE(key)), (HIBYTE(key) & 1) != 0);
  }
}

// A click with the left button in the middle of the window.
inline void click(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  pump();
  PostMessageW(window, WM_LBUTTONUP, 0, at);
  pump();
}

inline std::wstring text(HWND window) {
  wchar_t buffer[512];
  const int n = GetWindowTextW(window, buffer, 512);
  return std::wstring(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace win32test
