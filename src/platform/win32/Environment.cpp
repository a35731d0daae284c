#include "platform/Environment.h"

#include <stdlib.h>

#include "platform/win32/Wide.h"

namespace platform {

using win32::narrow;
using win32::wide;

std::optional<std::string> environmentVariable(const std::string& name) {
  const wchar_t* value = ::_wgetenv(wide(name).c_str());
  if (!value) return std::nullopt;
  return narrow(value, wcslen(value));
}

void setEnvironmentVariableIfUnset(const std::string& name, const std::string& value) {
  if (!environmentVariable(name)) setEnvironmentVariable(name, value);
}

void setEnvironmentVariable(const std::string& name, const std::optional<std::string>& value) {
  // Both the process block (read by libraries that ask Windows, as the
  // Firebird client does) and this C library's copy (read by getenv).
  const std::wstring key = wide(name);
  if (value) {
    const std::wstring text = wide(*value);
    SetEnvironmentVariableW(key.c_str(), text.c_str());
    ::_wputenv_s(key.c_str(), text.c_str());
  } else {
    SetEnvironmentVariableW(key.c_str(), nullptr);
    ::_wputenv_s(key.c_str(), L"");
  }
}

}  // namespace platform
