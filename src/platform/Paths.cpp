/*
 * Picks the folder that counts as the executable's: the override first, then PRELVANTO_EXE_DIR,
 * then the running file's own folder, without checking that it exists.
 */
#include "platform/Paths.h"

#include <mutex>

#include "platform/Environment.h"
#include "platform/SystemCalls.h"

namespace platform {

namespace {

std::mutex overrideMutex;
std::string overrideFolder;

std::string withSeparator(std::string path) {
  if (path.empty() || !isPathSeparator(path.back())) path += '/';
  return path;
}

}  // namespace

std::string executableFolder() {
  {
    std::lock_guard lock(overrideMutex);
    // The copy is made under the lock, since another thread may be assigning the string.
    if (!overrideFolder.empty()) return overrideFolder;
  }
  if (const auto env = environmentVariable("PRELVANTO_EXE_DIR"); env && !env->empty())
    return withSeparator(*env);
  const std::string folder = folderOf(system::runningExecutablePath());
  return folder.empty() ? "./" : folder;
}

std::string runningExecutableFolder() { return folderOf(system::runningExecutablePath()); }

void setExecutableFolderForTests(const std::string& path) {
  std::lock_guard lock(overrideMutex);
  overrideFolder = path.empty() ? std::string() : withSeparator(path);
}

std::string folderOf(const std::string& path) {
  // i is one past the character tested, so the separator is kept: "a/b.txt" matches at i = 2 and
  // gives "a/".
  for (size_t i = path.size(); i > 0; --i)
    if (isPathSeparator(path[i - 1])) return path.substr(0, i);
  return {};
}

}  // namespace platform
