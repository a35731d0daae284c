#include "platform/NewFileCalls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Paths.h"

namespace platform::newfile {

namespace {

// Writes all of `data` through `writeSome(from, size, done)` (one write call
// that may write less than asked), again after an interruption; on failure
// sets `error` (EIO when nothing could be written) and gives false.
template <typename WriteSome>
bool writeInPieces(std::string_view data, int& error, WriteSome writeSome) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = writeSome(data.data() + done, data.size() - done, done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a file just created owner-only whatever the umask; on failure
// closes and removes it, sets `error` and gives -1, else gives `fd`.
int ownerOnly(int fd, const std::string& path, int& error) {
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return -1;
  }
  return fd;
}

}  // namespace

std::intptr_t createTemporaryBeside(const std::string& target, std::string& temporary, int& error) {
  const std::string folder = folderOf(target);
  temporary = folder + "." + target.substr(folder.size()) + ".XXXXXX";
  // mkstemp creates with O_CREAT | O_EXCL (never through a symbolic link)
  // and mode 0600, trying new random names while one is taken.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  return ownerOnly(fd, temporary, error);
}

std::intptr_t createExclusive(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  // The mode asked for is narrowed by the umask only; make it exact.
  if (ownerOnly(fd, path, error) < 0) return -1;
  // The new name itself reaches the disk with the folder.
  const std::string folder = folderOf(path);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return fd;
}

bool syncFile(std::intptr_t handle, int& error) {
  if (::fdatasync(static_cast<int>(handle)) != 0) {
    error = errno;
    return false;
  }
  return true;
}

bool writeAll(std::intptr_t handle, std::string_view data, int& error) {
  return writeInPieces(data, error, [handle](const char* from, std::size_t size, std::size_t) {
    return ::write(static_cast<int>(handle), from, size);
  });
}

bool writeAllAt(std::intptr_t handle, long long offset, std::string_view data, int& error) {
  return writeInPieces(data, error, [handle, offset](const char* from, std::size_t size, std::size_t done) {
    return ::pwrite(static_cast<int>(handle), from, size, static_cast<off_t>(offset + static_cast<long long>(done)));
  });
}

bool setSize(std::intptr_t handle, long long size, int& error) {
  while (::ftruncate(static_cast<int>(handle), static_cast<off_t>(size)) != 0) {
    if (errno == EINTR) continue;
    error = errno;
    return false;
  }
  return true;
}

bool syncAndClose(std::intptr_t handle, int& error) {
  const int fd = static_cast<int>(handle);
  if (::fsync(fd) != 0) {
    error = errno;
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = errno;
    return false;
  }
  return true;
}

void closeFile(std::intptr_t handle) noexcept { ::close(static_cast<int>(handle)); }

bool renameOver(const std::string& from, const std::string& to, int& error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = errno;
    return false;
  }
  const std::string folder = folderOf(to);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Flushing the folder is a best effort: the rename has already happened, so its failure is not
  // reported.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void removeFile(const std::string& path) noexcept { ::unlink(path.c_str()); }

}  // namespace platform::newfile
