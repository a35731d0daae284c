#include "platform/GrowingFile.h"

#include <atomic>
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
  if (handle_ >= 0) newfile::closeFile(handle_);
}

void GrowingFile::fail(int error) {
  failed_ = true;
  throw FileWriteError("Não foi possível gravar o arquivo " + path_ + ": " + fileErrorReason(error));
}

void GrowingFile::append(std::string_view data) {
  if (failed_ || handle_ < 0) fail(EBADF);
  int error = 0;
  const long long left = writesLeft.load();
  if (left >= 0 && static_cast<long long>(data.size()) > left) {
    writesLeft = 0;
    if (!newfile::writeAll(handle_, data.substr(0, static_cast<std::size_t>(left)), error)) fail(error);
    fail(ENOSPC);
  }
  if (left >= 0) writesLeft -= static_cast<long long>(data.size());
  if (!newfile::writeAll(handle_, data, error)) fail(error);
}

void GrowingFile::sync() {
  if (failed_ || handle_ < 0) fail(EBADF);
  int error = 0;
  if (!newfile::syncFile(handle_, error)) fail(error);
}

}  // namespace platform
