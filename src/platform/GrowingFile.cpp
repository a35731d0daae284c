#include "platform/GrowingFile.h"

#include <atomic>
#include <algorithm>
#include <cerrno>

#include "platform/NewFileCalls.h"

namespace platform {

namespace {

std::atomic<long long> writesLeft{-1};

}  // namespace

void GrowingFile::limitWritesForTests(long long bytes) { writesLeft = bytes; }

GrowingFile::GrowingFile(std::string path) : path_(std::move(path)) {
  int error = 0;
  handle_ = newfile::createExclusive(path_, error);
  if (handle_ >= 0) return;
  const std::string message = "Não foi possível gravar o arquivo " + path_ + ": " + fileErrorReason(error);
  if (error == EEXIST) throw NameTaken(message);
  throw FileWriteError(message);
}

GrowingFile::~GrowingFile() {
  if (handle_ < 0) return;
  int error = 0;
  if (laidOut_ > size_) newfile::setSize(handle_, size_, error);
  newfile::closeFile(handle_);
}

void GrowingFile::fail(int error) {
  failed_ = true;
  int ignored = 0;
  if (handle_ >= 0 && laidOut_ > size_ && newfile::setSize(handle_, size_, ignored)) laidOut_ = size_;
  throw FileWriteError("Não foi possível gravar o arquivo " + path_ + ": " + fileErrorReason(error));
}

// Writes over the zeros laid out, laying out more first when the data
// goes past them.
void GrowingFile::write(std::string_view data) {
  int error = 0;
  const long long end = size_ + static_cast<long long>(data.size());
  if (end > laidOut_) {
    static const std::string zeros(static_cast<std::size_t>(kReserve), '\0');
    // A small file first (most runs are short), then as much again as it
    // has, up to kReserve at a time.
    const long long step = std::clamp(laidOut_, kFirstReserve, kReserve);
    const long long goal = laidOut_ + (end - laidOut_ + step - 1) / step * step;
    for (long long at = laidOut_; at < goal; at += step) {
      if (!newfile::writeAllAt(handle_, at, std::string_view(zeros).substr(0, static_cast<std::size_t>(step)), error)) {
        // What was laid out of this goal is zeros past the data: cut off.
        laidOut_ = at + step;
        fail(error);
      }
    }
    laidOut_ = goal;
  }
  if (!newfile::writeAllAt(handle_, size_, data, error)) fail(error);
  size_ = end;
}

void GrowingFile::append(std::string_view data) {
  if (failed_ || handle_ < 0) fail(EBADF);
  const long long left = writesLeft.load();
  if (left >= 0 && static_cast<long long>(data.size()) > left) {
    writesLeft = 0;
    write(data.substr(0, static_cast<std::size_t>(left)));
    fail(ENOSPC);
  }
  if (left >= 0) writesLeft -= static_cast<long long>(data.size());
  write(data);
}

void GrowingFile::sync() {
  if (failed_ || handle_ < 0) fail(EBADF);
  int error = 0;
  if (!newfile::syncFile(handle_, error)) fail(error);
}

}  // namespace platform
