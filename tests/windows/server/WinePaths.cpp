#include "WinePaths.h"

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace servertest {

std::string unixPathOf(const std::filesystem::path& windowsPath) {
  // Wine's own export of kernel32; a real Windows has none.
  using Convert = char* (*)(const wchar_t*);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) throw std::runtime_error("not running under Wine (no wine_get_unix_file_name)");
  char* unixName = convert(std::filesystem::absolute(windowsPath).wstring().c_str());
  if (!unixName) throw std::runtime_error("Wine has no Linux path for " + windowsPath.string());
  std::string path(unixName);
  HeapFree(GetProcessHeap(), 0, unixName);
  // Drive C: is the prefix's link dosdevices/c: to drive_c; the name with
  // the link's colon would not do for a database name ("host/port:path").
  const std::string link = "/dosdevices/c:/";
  if (const auto at = path.find(link); at != std::string::npos) path.replace(at, link.size(), "/drive_c/");
  return path;
}

std::filesystem::path windowsPathOf(const std::string& unixPath) {
  return std::filesystem::path(u8"Z:\\") /
         std::filesystem::path(std::u8string(unixPath.begin(), unixPath.end())).relative_path();
}

}  // namespace servertest
