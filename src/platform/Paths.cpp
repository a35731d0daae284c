#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::mutex overrideMutex;
std::string overrideFolder;

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string executableFolder() {
  {
    std::lock_guard lock(overrideMutex);
    if (!overrideFolder.empty()) return overrideFolder;
  }
  if (const char* env = std::getenv("PRELVANTO_EXE_DIR"); env && *env) return withSlash(env);
  std::string buffer(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return "./";
  buffer.resize(static_cast<size_t>(n));
  const std::string folder = folderOf(buffer);
  return folder.empty() ? "./" : folder;
}

void setExecutableFolderForTests(const std::string& path) {
  std::lock_guard lock(overrideMutex);
  overrideFolder = path.empty() ? std::string() : withSlash(path);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createFolder(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0777) == 0) return true;
  return errno == EEXIST && directoryExists(path);
}

bool createFolders(const std::string& path) {
  if (path.empty()) return false;
  if (directoryExists(path)) return true;
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    const std::string part = path.substr(0, pos);
    if (!directoryExists(part) && !createFolder(part)) return false;
  }
  return createFolder(path);
}

bool isWritable(const std::string& path) {
  if (path.empty()) return false;
  if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
  std::string folder = folderOf(path);
  if (folder.empty()) folder = "./";
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform
