#pragma once
// Reading and writing whole files by path (UTF-8 text, as every path of
// the program). The system's reason for a failure is given as its own text
// (strerror on POSIX, FormatMessage on Windows) for the caller's message.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A write that failed; what() is the system's reason ("Permission denied").
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// replaceFile() found no way to make its temporary file beside the target
// (a folder without the right to create files); nothing was changed.
class NoTemporaryFile : public FileError {
 public:
  using FileError::FileError;
};

// A file open for reading, closed when the object ends. Not copyable.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();  // closes; never throws
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens the file; false with the reason in errorText() when it cannot
  // (missing, no right). Closes whatever was open before.
  bool open(const std::string& path);
  // True when the open file is a regular file (not a folder, device or pipe).
  bool isRegular() const;
  // Reads up to `size` bytes into `buffer`: the count read, 0 at the end of
  // the file, -1 on a failure (reason in errorText()).
  long read(char* buffer, std::size_t size);
  void close();
  const std::string& errorText() const { return error_; }

 private:
  std::intptr_t handle_ = -1;
  std::string error_;
};

enum class SyncToDisk { No, Yes };

// Puts `data` in the place of `path` in one step: it is written to a new
// hidden file beside it (".name.XXXXXX"), which then replaces the target by
// a rename, so a reader sees the old file or the new one, never half of
// one. The new file keeps the permissions of the file it replaces (a new
// one gets rw-r--r--). With SyncToDisk::Yes the data and the folder entry
// are flushed to disk before it returns. Throws NoTemporaryFile when the
// temporary file cannot be created (the target is then untouched) and
// FileError on any later failure (the temporary file is removed).
void replaceFile(const std::string& path, std::string_view data, SyncToDisk sync = SyncToDisk::No);
// Writes `data` over the file itself, created when missing (permissions
// as the process creates files). Throws FileError; the file may then hold
// part of the data.
void writeFileInPlace(const std::string& path, std::string_view data);
// Appends `data` to the file, created when missing. False on any failure
// (the file may then hold part of the data). Never throws.
bool appendToFile(const std::string& path, std::string_view data);

// True for an existing regular file that is not itself a symbolic link (or,
// on Windows, another reparse point).
bool isPlainFile(const std::string& path);

}  // namespace platform
