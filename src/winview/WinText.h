#pragma once
// Conversions between the window model's values (UTF-8 text, RGB colours,
// character positions) and Win32's (UTF-16 text, COLORREF, UTF-16 units).
#include <string>
#include <string_view>

#include "platform/Utf16.h"
#include "ui/Color.h"
#include "winview/Win32.h"

namespace winview {

inline std::wstring toWide(std::string_view utf8) {
  const std::u16string units = platform::utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

inline std::string toUtf8(std::wstring_view wide) {
  return platform::utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

// The text of a window (an edit's, a button's caption).
inline std::wstring windowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

inline COLORREF toColorRef(ui::Color c) { return RGB(c.r, c.g, c.b); }

// A colour a little darker, as a disabled control's background is shown.
inline COLORREF darker(COLORREF c) {
  auto part = [](int v) { return static_cast<BYTE>(v * 100 / 112); };
  return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}

// Caret and selection positions: the model counts characters (code points),
// Win32 counts UTF-16 units.
inline int toUnitPosition(const std::wstring& text, int modelPosition) {
  int units = 0;
  const int size = static_cast<int>(text.size());
  for (int chars = 0; chars < modelPosition && units < size; ++chars)
    units += (IS_HIGH_SURROGATE(text[static_cast<size_t>(units)]) && units + 1 < size) ? 2 : 1;
  return units;
}

inline int toModelPosition(const std::wstring& text, int unitPosition) {
  int chars = 0;
  const int size = static_cast<int>(text.size());
  for (int units = 0; units < unitPosition && units < size; ++chars)
    units += (IS_HIGH_SURROGATE(text[static_cast<size_t>(units)]) && units + 1 < size) ? 2 : 1;
  return chars;
}

}  // namespace winview
