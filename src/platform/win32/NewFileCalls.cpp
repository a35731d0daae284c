#include "platform/NewFileCalls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/Paths.h"
#include "platform/win32/Wide.h"

namespace platform::newfile {

using win32::wide;

namespace {

// The errno value that tells the user the same reason (fileErrorReason).
int errnoOf(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    // Codes without a closer match count as a general I/O error.
    default: return EIO;
  }
}

HANDLE handleOf(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

std::string randomSuffix() {
  static std::atomic<unsigned> counter{0};
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // The counter keeps two calls at the same clock tick apart, and the process id does so for two
  // processes. The sum may wrap, which is harmless for unsigned values.
  unsigned long long v = static_cast<unsigned long long>(now.QuadPart) * 6364136223846793005ull +
                         (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) + counter++;
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  // Digits come out lowest first: v = 37 gives 1, 1, 0, 0, 0, 0, so the suffix is "bbaaaa".
  for (int i = 0; i < 6; ++i, v /= 36) suffix += kDigits[v % 36];
  return suffix;
}

}  // namespace

std::intptr_t createTemporaryBeside(const std::string& target, std::string& temporary, int& error) {
  const std::string folder = folderOf(target);
  // Relies on folderOf returning the leading part of target with its separator: for the folder
  // "c:\a\" and the target "c:\a\b.txt" the name is "b.txt", and the temporary becomes
  // "c:\a\.b.txt." plus the suffix.
  const std::string name = target.substr(folder.size());
  // CREATE_NEW fails on any existing name (a link included): try new names
  // while one is taken. No sharing: no one else opens it while it is ours.
  for (int attempt = 0; attempt < 64; ++attempt) {
    temporary = folder + "." + name + "." + randomSuffix();
    HANDLE h = CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) return reinterpret_cast<std::intptr_t>(h);
    const DWORD code = GetLastError();
    // Only a taken name is worth another try; a full disk or a denied folder would fail the same
    // way 64 times.
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      error = errnoOf(code);
      return -1;
    }
  }
  error = EEXIST;
  return -1;
}

std::intptr_t createExclusive(const std::string& path, int& error) {
  // CREATE_NEW fails on any existing name, a link included; others may read
  // it while it grows, nobody may write it.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = errnoOf(GetLastError());
    return -1;
  }
  return reinterpret_cast<std::intptr_t>(h);
}

bool syncFile(std::intptr_t handle, int& error) {
  if (!FlushFileBuffers(handleOf(handle))) {
    error = errnoOf(GetLastError());
    return false;
  }
  return true;
}

bool writeAll(std::intptr_t handle, std::string_view data, int& error) {
  std::size_t done = 0;
  while (done < data.size()) {
    // WriteFile counts in 32 bits, so large data goes in pieces of at most 1 GiB: 2.5 GiB takes at
    // least three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    // A write of no bytes counts as a failure, since the loop would otherwise never end.
    if (!WriteFile(handleOf(handle), data.data() + done, chunk, &written, nullptr) || written == 0) {
      error = errnoOf(GetLastError());
      return false;
    }
    done += written;
  }
  return true;
}

bool writeAllAt(std::intptr_t handle, long long offset, std::string_view data, int& error) {
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    const unsigned long long at = static_cast<unsigned long long>(offset) + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xffffffffu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD written = 0;
    if (!WriteFile(handleOf(handle), data.data() + done, chunk, &written, &where) || written == 0) {
      error = errnoOf(GetLastError());
      return false;
    }
    done += written;
  }
  return true;
}

bool setSize(std::intptr_t handle, long long size, int& error) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  if (!SetFileInformationByHandle(handleOf(handle), FileEndOfFileInfo, &end, sizeof end)) {
    error = errnoOf(GetLastError());
    return false;
  }
  return true;
}

bool syncAndClose(std::intptr_t handle, int& error) {
  if (!FlushFileBuffers(handleOf(handle))) {
    // The code is read before CloseHandle, which could overwrite it. The handle is given up on the
    // failing paths too, so the caller must not close it again.
    error = errnoOf(GetLastError());
    CloseHandle(handleOf(handle));
    return false;
  }
  if (!CloseHandle(handleOf(handle))) {
    error = errnoOf(GetLastError());
    return false;
  }
  return true;
}

void closeFile(std::intptr_t handle) noexcept { CloseHandle(handleOf(handle)); }

bool renameOver(const std::string& from, const std::string& to, int& error) {
  const std::wstring source = wide(from);
  const DWORD target = GetFileAttributesW(wide(to).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so it is ruled out first; otherwise a missing
  // target would look read-only.
  if (target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_READONLY)) {
    error = EACCES;  // a read-only file is not replaced
    return false;
  }
  // The file shows under its own name as a plain file.
  SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_NORMAL);
  // WRITE_THROUGH returns only once the move has reached the disk. Copying is not allowed for, so
  // both names must be on one volume. After a failure the source still exists under its temporary
  // name.
  if (!MoveFileExW(source.c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = errnoOf(GetLastError());
    return false;
  }
  return true;
}

void removeFile(const std::string& path) noexcept { DeleteFileW(wide(path).c_str()); }

}  // namespace platform::newfile
