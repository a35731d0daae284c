#pragma once
// A file that is made in place under its final name and grows as the data
// comes, for records that must be on disk at every moment (the undo file of
// a batch run): made with an exclusive create that never opens an existing
// name nor follows a symbolic link, readable and writable by its owner
// only; append() adds bytes, sync() waits until everything appended is on
// the disk. Nothing is ever removed: a file whose writer stops (an error, a
// killed process) keeps what was written.
//
//   platform::GrowingFile f("/home/ana/ListaCalculo/Desfazer-BRAVON.txt");
//   f.append("...");   // as the data comes
//   f.sync();          // now it survives a power cut
//
// A sync that has to record a longer file also has the file system write
// its journal, which on a disk costs several times the data's own flush.
// So the file is laid out ahead of its data in zeros (kFirstReserve bytes,
// then as much again as it has, up to kReserve at a time), and the data
// written over them: most syncs then flush data alone.
// The zeros past the data are cut off when the file is closed (and when a
// write fails); the file of a writer that was killed ends in zeros, and
// what it holds is what comes before them.
//
// Errors are FileWriteError (NewFile.h), whose text names the file and the
// reason ("sem espaço no disco"). After a failed append the file holds the
// bytes the system took (maybe part of that append) and every later call
// throws.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/NewFile.h"

namespace platform {

class GrowingFile {
 public:
  // Creates the file. Throws FileWriteError; `exists()` tells a name
  // already taken apart from the other reasons.
  explicit GrowingFile(std::string path);
  ~GrowingFile();  // closes; never throws
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  void append(std::string_view data);
  void sync();
  // The bytes laid out ahead of the data: first, and at most at a time.
  static constexpr long long kFirstReserve = 64 << 10;
  static constexpr long long kReserve = 1 << 20;
  const std::string& path() const { return path_; }

  // Thrown by the constructor when the name is taken (a file, a link).
  class NameTaken : public FileWriteError {
   public:
    using FileWriteError::FileWriteError;
  };

  // For tests of a full disk: from now on, every GrowingFile of the process
  // takes only `bytes` more bytes in all, then fails as a full disk does
  // (ENOSPC). A negative value lifts the limit.
  static void limitWritesForTests(long long bytes);

 private:
  [[noreturn]] void fail(int error);
  void write(std::string_view data);

  std::string path_;
  std::intptr_t handle_ = -1;
  long long size_ = 0;      // the data's bytes
  long long laidOut_ = 0;   // the file's bytes: the data, then zeros
  bool failed_ = false;
};

}  // namespace platform
