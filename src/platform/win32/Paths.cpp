#include "platform/Paths.h"

#include <shlobj.h>

#include "platform/win32/Wide.h"

namespace platform {

using win32::wide;

namespace {

DWORD attributesOf(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide(path).c_str());
}

}  // namespace

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

bool fileExists(const std::string& path) {
  const DWORD a = attributesOf(path);
  // The invalid value has the directory bit set as well, so it must be compared before the bits
  // are tested.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool directoryExists(const std::string& path) {
  const DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool createFolder(const std::string& path) {
  if (path.empty()) return false;
  if (CreateDirectoryW(wide(path).c_str(), nullptr)) return true;
  // A folder that already exists, perhaps made by another process a moment ago, is a success; a
  // plain file of that name is not.
  return GetLastError() == ERROR_ALREADY_EXISTS && directoryExists(path);
}

bool createFolders(const std::string& path) {
  if (path.empty()) return false;
  if (directoryExists(path)) return true;
  // Past the root: a drive ("c:\") or a server share ("\\server\share\").
  size_t start = 1;
  if (path.size() >= 2 && path[1] == ':') {
    // For "c:\a\b" the search from 3 stops at 4, so "c:\a" is made in the loop and the whole path
    // after it. The root itself is never passed to createFolder.
    start = 3;
  } else if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1])) {
    size_t share = path.find_first_of("/\\", 2);
    // In "\\server\share\x" the separators after server and share are at 8 and 14, so start is 15.
    // A path without a separator after the share is refused.
    share = share == std::string::npos ? share : path.find_first_of("/\\", share + 1);
    if (share == std::string::npos) return false;
    start = share + 1;
  }
  for (size_t pos = path.find_first_of("/\\", start); pos != std::string::npos;
       pos = path.find_first_of("/\\", pos + 1)) {
    const std::string part = path.substr(0, pos);
    if (!directoryExists(part) && !createFolder(part)) return false;
  }
  return createFolder(path);
}

bool isWritable(const std::string& path) {
  if (path.empty()) return false;
  const DWORD a = attributesOf(path);
  // On a folder the read-only bit does not prevent new files in it, so it is ignored there.
  if (a != INVALID_FILE_ATTRIBUTES) return !(a & FILE_ATTRIBUTE_READONLY) || (a & FILE_ATTRIBUTE_DIRECTORY);
  // A file that does not exist yet is judged by whether its folder exists; a bare name means the
  // current folder.
  std::string folder = folderOf(path);
  if (folder.empty()) folder = ".\\";
  return directoryExists(folder);
}

std::string userFallbackFolder() {
  wchar_t documents[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) != S_OK) return {};
  return win32::narrow(documents, wcslen(documents)) + "\\Prelvanto\\";
}

}  // namespace platform
