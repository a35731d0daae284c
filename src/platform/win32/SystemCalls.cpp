/*
 * Process and system services with UTF-8 results: the executable's path, local time, conversion
 * from a code page, and the alert sound. Each call stands alone and shares no state.
 */
#include "platform/SystemCalls.h"

#include <time.h>

#include <vector>

#include "platform/win32/Wide.h"

namespace platform::system {

std::string runningExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A result that fills the buffer was cut off, so the size doubles from 260 until the path fits
    // or the limit is reached.
    if (n < buffer.size()) return win32::narrow(buffer.data(), n);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::tm localCalendarTime(std::time_t t) {
  std::tm tm{};
  ::localtime_s(&tm, &t);
  return tm;
}

bool codePageToUtf8(int codePage, std::string_view bytes, std::string& out) {
  const UINT page = codePage == 32768 ? 10000 : static_cast<UINT>(codePage);
  CPINFO info;
  if (!GetCPInfo(page, &info)) return false;
  // MultiByteToWideChar rejects a length of 0, so empty input succeeds here, but only for a page
  // the system knows.
  if (bytes.empty()) return true;
  const int length = static_cast<int>(bytes.size());
  // The first call only measures. The text is appended to out, which stays as it was on failure.
  const int n = MultiByteToWideChar(page, 0, bytes.data(), length, nullptr, 0);
  if (n <= 0) return false;
  std::vector<wchar_t> units(static_cast<std::size_t>(n));
  MultiByteToWideChar(page, 0, bytes.data(), length, units.data(), n);
  out += win32::narrow(units.data(), units.size());
  return true;
}

void beep() { MessageBeep(MB_OK); }

}  // namespace platform::system
