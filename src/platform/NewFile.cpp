/*
 * Collects a file's bytes in memory and writes them to a temporary file, which takes the target's
 * name only when commit() succeeds. Writes pass through one buffer, so commit() must come last to
 * flush it, sync, close and rename. A failure at any step removes the temporary file and throws,
 * and destruction without a commit removes it too.
 */
#include "platform/NewFile.h"

#include <cerrno>
#include <cstring>

#include "platform/NewFileCalls.h"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

std::string fileErrorReason(int error) {
  switch (error) {
    case ENOSPC: return "sem espaço no disco";
#ifdef EDQUOT
    case EDQUOT: return "cota de disco excedida";
#endif
    case EACCES:
    case EPERM: return "permissão negada";
    case EROFS: return "o disco é somente leitura";
    case ENOENT: return "a pasta não existe";
    case ENOTDIR: return "o caminho não é uma pasta";
    case EEXIST: return "o arquivo já existe";
    case ELOOP: return "o caminho é um link simbólico";
    case EIO: return "erro de leitura ou gravação no disco";
    case ENAMETOOLONG: return "nome de arquivo longo demais";
    case EISDIR: return "o caminho é uma pasta";
    case EFBIG: return "o arquivo passa do tamanho permitido";
    default: return std::strerror(error);
  }
}

NewFile::NewFile(std::string target) : target_(std::move(target)) {
  int error = 0;
  handle_ = newfile::createTemporaryBeside(target_, temporary_, error);
  if (handle_ < 0) {
    temporary_.clear();
    throw FileWriteError("Não foi possível gravar o arquivo " + target_ + ": " + fileErrorReason(error));
  }
  buffer_.reserve(kBufferSize);
}

NewFile::~NewFile() {
  if (handle_ >= 0) newfile::closeFile(handle_);
  if (!committed_ && !temporary_.empty()) newfile::removeFile(temporary_);
}

// Leaves the object closed and empty before throwing, so the destructor finds nothing more to
// close or remove.
void NewFile::fail(int error) {
  if (handle_ >= 0) newfile::closeFile(handle_);
  handle_ = -1;
  if (!temporary_.empty()) newfile::removeFile(temporary_);
  temporary_.clear();
  buffer_.clear();
  throw FileWriteError("Não foi possível gravar o arquivo " + target_ + ": " + fileErrorReason(error));
}

void NewFile::write(std::string_view data) {
  if (handle_ < 0) fail(committed_ ? EEXIST : EBADF);
  // With 60000 bytes held, 10000 more would pass 65536, so the held bytes are written first,
  // keeping the order, and the 10000 then wait in the buffer.
  if (buffer_.size() + data.size() <= kBufferSize) {
    buffer_.append(data);
    return;
  }
  int error = 0;
  if (!newfile::writeAll(handle_, buffer_, error)) fail(error);
  buffer_.clear();
  if (data.size() >= kBufferSize) {
    if (!newfile::writeAll(handle_, data, error)) fail(error);
  } else {
    buffer_.append(data);
  }
}

void NewFile::commit() {
  if (handle_ < 0) fail(committed_ ? EEXIST : EBADF);
  int error = 0;
  if (!newfile::writeAll(handle_, buffer_, error)) fail(error);
  buffer_.clear();
  if (!newfile::syncAndClose(handle_, error)) {
    // The handle counts as closed even when the sync failed; clearing it keeps fail() from closing
    // it twice.
    handle_ = -1;
    fail(error);
  }
  handle_ = -1;
  if (!newfile::renameOver(temporary_, target_, error)) fail(error);
  // Set only after the rename, since the destructor removes the temporary file until then.
  committed_ = true;
  temporary_.clear();
}

void writeNewFile(const std::string& target, std::string_view data) {
  NewFile f(target);
  f.write(data);
  f.commit();
}

}  // namespace platform
