/*
 * Reads, replaces, rewrites and appends to files through Win32 handles, with UTF-8 paths widened
 * for the calls. InputFile keeps its handle as an integer, -1 meaning closed, and reports failures
 * by return value and error_. replaceFile fills a temporary file beside the target and moves it
 * over the name, so a failure before the move leaves the old content, while writeFileInPlace
 * empties the target first. Both throw FileError; appendToFile returns false instead.
 */
#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/win32/Wide.h"

namespace platform {

using win32::lastErrorText;
using win32::wide;

namespace {

HANDLE handleOf(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

bool writeAll(HANDLE file, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // WriteFile counts in 32 bits, so data goes in pieces of at most 1 GiB: 2.5 GiB takes three
    // calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, data.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// A name for the temporary file that no other writer of this process or
// another one picks at the same moment.
std::string temporaryName(const std::string& folder, const std::string& name) {
  static std::atomic<unsigned> counter{0};
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // The clock differs between moments, the process id between processes, and the counter between
  // threads that read the same tick.
  const unsigned long long seed = static_cast<unsigned long long>(now.QuadPart) ^
                                  (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^ counter++;
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  unsigned long long v = seed;
  // The lowest base-36 digit comes first: v = 37 gives "bbaaaa". Six digits don't hold the whole
  // seed, so names can still coincide, and replaceFile then tries another.
  for (int i = 0; i < 6; ++i, v /= 36) suffix += kDigits[v % 36];
  return folder + "." + name + "." + suffix;
}

}  // namespace

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& path) {
  // The former file is closed even when the new one can't be opened.
  close();
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error_ = lastErrorText();
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  error_.clear();
  return true;
}

bool InputFile::isRegular() const {
  // Pipes and consoles have other types and give false.
  return handle_ != -1 && GetFileType(handleOf(handle_)) == FILE_TYPE_DISK;
}

long InputFile::read(char* buffer, std::size_t size) {
  if (handle_ == -1) {
    error_ = win32::errorText(ERROR_INVALID_HANDLE);
    return -1;
  }
  DWORD got = 0;
  // The limit also keeps the count within long, which has 32 bits on Windows; a caller must expect
  // fewer bytes than it asked for.
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(handleOf(handle_), buffer, want, &got, nullptr)) {
    // A pipe whose writer has closed it reports this error; it is the end of the input.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    error_ = lastErrorText();
    return -1;
  }
  return static_cast<long>(got);
}

void InputFile::close() {
  if (handle_ != -1) CloseHandle(handleOf(handle_));
  // Makes a second close do nothing, as when the destructor follows an explicit call.
  handle_ = -1;
}

void replaceFile(const std::string& path, std::string_view data, SyncToDisk sync) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  // A folder of that name is told as on Linux (Windows says only "Access
  // denied" when the rename over it fails).
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw FileError(fileErrorReason(EISDIR));
  // A read-only file is not replaced (a rename over it would succeed on
  // some file systems).
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    throw FileError(win32::errorText(ERROR_ACCESS_DENIED));
  const std::string folder = folderOf(path);
  const std::string name = path.substr(folder.size());
  std::string temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = temporaryName(folder, name);
    // Share mode 0 keeps others from opening the file while it is being filled.
    h = CreateFileW(wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  // At this point the target is untouched and there is no temporary file to remove.
  if (h == INVALID_HANDLE_VALUE) throw NoTemporaryFile(lastErrorText());
  const std::wstring wideTemp = wide(temp);
  auto fail = [&](bool open) {
    // Read first, since CloseHandle and DeleteFileW can change the thread's last error.
    const std::string why = lastErrorText();
    if (open) CloseHandle(h);
    DeleteFileW(wideTemp.c_str());
    throw FileError(why);
  };
  if (!writeAll(h, data)) fail(true);
  // The data must be on the disk before the name points to it, or a power cut could leave the
  // target incomplete.
  if (sync == SyncToDisk::Yes && !FlushFileBuffers(h)) fail(true);
  // The handle must be closed before the move, which its share mode would block.
  if (!CloseHandle(h)) fail(false);
  // The replaced file's attributes stay with the name.
  const DWORD old = GetFileAttributesW(wide(path).c_str());
  // This also clears the temporary file's own attributes. An old value of only the hidden bit
  // leaves 0, for which FILE_ATTRIBUTE_NORMAL is set.
  const DWORD keep = old == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : (old & ~FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(wideTemp.c_str(), keep == 0 ? FILE_ATTRIBUTE_NORMAL : keep);
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (sync == SyncToDisk::Yes ? MOVEFILE_WRITE_THROUGH : 0);
  if (!MoveFileExW(wideTemp.c_str(), wide(path).c_str(), flags)) fail(false);
}

void writeFileInPlace(const std::string& path, std::string_view data) {
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw FileError(lastErrorText());
  const bool ok = writeAll(h, data);
  // Taken before CloseHandle can replace the last error.
  const std::string why = ok ? std::string() : lastErrorText();
  if (!CloseHandle(h)) throw FileError(lastErrorText());
  if (!ok) throw FileError(why);
}

bool appendToFile(const std::string& path, std::string_view data) {
  // With FILE_APPEND_DATA alone, each write lands at the current end of the file, even while
  // another process appends.
  HANDLE h = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = writeAll(h, data);
  // CloseHandle stands first so that it runs even after a failed write.
  return CloseHandle(h) && ok;
}

bool isPlainFile(const std::string& path) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesW(wide(path).c_str());
  // The attributes are those of a symbolic link itself, so a link is not plain.
  return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

}  // namespace platform
