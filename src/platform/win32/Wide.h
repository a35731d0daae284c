#pragma once
// UTF-8 paths and texts to the wide characters of the Win32 calls and back,
// and the system's text for an error code. For win32/ only.
#include <windows.h>

#include <string>

#include "platform/Utf16.h"

namespace platform::win32 {

inline std::wstring wide(const std::string& utf8) {
  const std::u16string units = utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

inline std::string narrow(const wchar_t* text, std::size_t length) {
  return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

inline std::string narrow(const std::wstring& text) { return narrow(text.data(), text.size()); }

// The system's message for an error code, without its trailing line end
// ("Access is denied.").
inline std::string errorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = n ? narrow(buffer, n) : "error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

inline std::string lastErrorText() { return errorText(GetLastError()); }

}  // namespace platform::win32
