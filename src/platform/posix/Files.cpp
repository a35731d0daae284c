/*
 * Reads files through a descriptor and writes them in three ways: replaced through a temporary
 * file and a rename, overwritten in place, or appended to. The writers share writeAll; replacing
 * and overwriting throw on failure, while appending returns false. InputFile keeps its last error
 * as text and uses -1 for a closed handle.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/NewFile.h"
#include "platform/Paths.h"

namespace platform {

namespace {

int fdOf(std::intptr_t handle) { return static_cast<int>(handle); }

bool writeAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    // A signal before any byte was written is no failure; the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the data, so the next one starts after what was taken.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// In the program's own words ("sem espaço no disco"), as users read them.
std::string reason(int err) { return fileErrorReason(err); }

}  // namespace

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& path) {
  close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = reason(errno);
    return false;
  }
  handle_ = fd;
  error_.clear();
  return true;
}

bool InputFile::isRegular() const {
  struct stat st {};
  return handle_ >= 0 && ::fstat(fdOf(handle_), &st) == 0 && S_ISREG(st.st_mode);
}

long InputFile::read(char* buffer, std::size_t size) {
  if (handle_ < 0) {
    error_ = reason(EBADF);
    return -1;
  }
  for (;;) {
    const ssize_t n = ::read(fdOf(handle_), buffer, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    error_ = reason(errno);
    return -1;
  }
}

void InputFile::close() {
  // Resetting the handle lets open() and the destructor call this again without closing a
  // descriptor twice.
  if (handle_ >= 0) ::close(fdOf(handle_));
  handle_ = -1;
}

void replaceFile(const std::string& path, std::string_view data, SyncToDisk sync) {
  const std::string folder = folderOf(path);
  const std::string name = path.substr(folder.size());
  std::string temp = folder + "." + name + ".XXXXXX";
  // The file is made in the target's own folder because rename cannot cross file systems; mkstemp
  // fills in the X's in temp.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw NoTemporaryFile(reason(errno));
  auto fail = [&](int err, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    throw FileError(reason(err));
  };
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  // mkstemp gives mode 0600, so the old file's permission bits, or 0644 for a new one, are set
  // explicitly.
  if (::fchmod(fd, mode) != 0) fail(errno, true);
  if (!writeAll(fd, data)) fail(errno, true);
  if (sync == SyncToDisk::Yes && ::fsync(fd) != 0) fail(errno, true);
  // Closed before the rename, since close can still report a write error while the old file is
  // intact.
  if (::close(fd) != 0) fail(errno, false);
  if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno, false);
  if (sync == SyncToDisk::Yes) {
    // The rename is lasting only once the folder is flushed too; failures here are ignored because
    // the new file is already in place.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
}

void writeFileInPlace(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError(reason(errno));
  const bool ok = writeAll(fd, data);
  // Saved before close, which can overwrite errno.
  const int err = errno;
  if (::close(fd) != 0) throw FileError(reason(errno));
  if (!ok) throw FileError(reason(err));
}

bool appendToFile(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, data);
  // close comes first in the test so that it runs even after a failed write.
  return ::close(fd) == 0 && ok;
}

bool isPlainFile(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a regular file gives false.
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
