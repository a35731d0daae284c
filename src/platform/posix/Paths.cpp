/*
 * Answers path questions with stat and access and makes folders with mkdir. The tests are
 * snapshots, so a later open can still fail.
 */
#include "platform/Paths.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isPathSeparator(char c) { return c == '/'; }

bool fileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createFolder(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // EEXIST also comes when a plain file has the name, hence the second test; a folder another
  // process made first counts as success.
  return errno == EEXIST && directoryExists(path);
}

bool createFolders(const std::string& path) {
  if (path.empty()) return false;
  if (directoryExists(path)) return true;
  // Starts at 1 to skip the root's slash: "/a/b" makes "/a" here and "/a/b" after the loop.
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    const std::string part = path.substr(0, pos);
    if (!directoryExists(part) && !createFolder(part)) return false;
  }
  return createFolder(path);
}

bool isWritable(const std::string& path) {
  if (path.empty()) return false;
  if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
  std::string folder = folderOf(path);
  if (folder.empty()) folder = "./";
  // Creating a file needs both write and search rights on its folder.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string userFallbackFolder() { return {}; }

}  // namespace platform
