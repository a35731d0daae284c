#include "platform/Registry.h"

#include <vector>

#include "platform/win32/Wide.h"

namespace platform {

std::optional<std::string> machineRegistryText(const std::string& key, const std::string& value) {
  try {
    const std::wstring wideKey = win32::wide(key), wideValue = win32::wide(value);
    const DWORD flags = RRF_RT_REG_SZ;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, wideKey.c_str(), wideValue.c_str(), flags, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
      return std::nullopt;
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, wideKey.c_str(), wideValue.c_str(), flags, nullptr, text.data(), &bytes) !=
        ERROR_SUCCESS)
      return std::nullopt;
    return win32::narrow(text.data(), wcsnlen(text.data(), text.size()));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace platform
