/*
 * Opens a zip archive through libzip, from a path or from bytes in memory, and returns its parts
 * decompressed as strings. Both constructors either leave archive_ set or throw, so the other
 * methods use it unchecked. read() holds each part to the per-part limit and to what totalRead_
 * leaves of the archive's limit, and failures leave as SheetError.
 */
#include "sheet/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "sheet/SheetError.h"

namespace sheet {

ZipArchive::ZipArchive(const std::filesystem::path& path, std::string displayName, std::uint64_t maxPartBytes,
                       std::uint64_t maxTotalBytes)
    : displayName_(std::move(displayName)), maxPartBytes_(maxPartBytes), maxTotalBytes_(maxTotalBytes) {
  int error = 0;
  // libzip takes file names in UTF-8 on every system (on Windows it opens
  // them by their UTF-16 form).
  const std::u8string name = path.u8string();
  archive_ = zip_open(reinterpret_cast<const char*>(name.c_str()), ZIP_RDONLY, &error);
  if (!archive_) openFailed(error);
}

ZipArchive::ZipArchive(std::string bytes, std::string displayName, std::uint64_t maxPartBytes,
                       std::uint64_t maxTotalBytes)
    : bytes_(std::move(bytes)),
      displayName_(std::move(displayName)),
      maxPartBytes_(maxPartBytes),
      maxTotalBytes_(maxTotalBytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It reads straight from bytes_, which must therefore
  // stay unchanged for as long as archive_ is open.
  zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
  if (source) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    // A successful open takes the source over; after a failed one it still belongs to the caller
    // and must be freed here.
    if (!archive_) zip_source_free(source);
  }
  // The code is taken out before the error object is released, because openFailed throws and
  // nothing after it would run.
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!archive_) openFailed(code);
}

void ZipArchive::openFailed(int code) const {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  // Copied into a string because the text belongs to the error object, which is released on the
  // next line.
  std::string why = zip_error_strerror(&e);
  zip_error_fini(&e);
  damaged("o arquivo compactado não pode ser lido (" + why + ")");
}

ZipArchive::~ZipArchive() {
  // Closes the archive without writing anything. The destructor's body runs before members are
  // destroyed, so bytes_ still exists at this point.
  if (archive_) zip_discard(archive_);
}

void ZipArchive::damaged(const std::string& why) const {
  throw SheetError("O arquivo \"" + displayName_ + "\" está danificado: " + why + ".");
}

bool ZipArchive::contains(std::string_view name) const {
  return zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_NOCASE) >= 0;
}

std::string ZipArchive::read(std::string_view name) {
  const std::string part(name);
  zip_int64_t index = zip_name_locate(archive_, part.c_str(), ZIP_FL_NOCASE);
  if (index < 0) damaged("falta a parte " + part);
  zip_stat_t st;
  zip_stat_init(&st);
  // A part without a known size is refused, as the limits and the length checks below all rest on
  // st.size.
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    damaged("a parte " + part + " não pode ser lida");
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
    throw SheetError("O arquivo \"" + displayName_ + "\" está protegido por senha.");
  auto tooLarge = [&] {
    throw SheetError("O arquivo \"" + displayName_ + "\" é grande demais para ser lido: a parte " + part +
                     " passa do limite de bytes descompactados.");
  };
  // totalRead_ never exceeds maxTotalBytes_, so the subtraction cannot wrap. With a total of 512
  // MiB and 500 already read, a 20 MiB part is refused even though it fits a 128 MiB part limit.
  if (st.size > maxPartBytes_ || st.size > maxTotalBytes_ - totalRead_) tooLarge();

  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0),
                                                         zip_fclose);
  if (!file) damaged("a parte " + part + " não pode ser aberta (" + zip_strerror(archive_) + ")");
  // The declared size may lie: read in pieces and refuse a part that goes
  // on past it.
  std::string data;
  // Reserves at most 1 MiB up front, so a huge declared size costs no memory until the bytes
  // really arrive.
  data.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(st.size, 1u << 20)));
  char buffer[65536];
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) damaged("a parte " + part + " não pode ser descompactada (" + zip_file_strerror(file.get()) + ")");
    if (n == 0) break;
    if (static_cast<zip_uint64_t>(n) > st.size - data.size()) damaged("a parte " + part + " passa do tamanho declarado");
    data.append(buffer, static_cast<std::size_t>(n));
  }
  if (data.size() != st.size) damaged("a parte " + part + " não tem o tamanho declarado");
  const std::uint64_t got = data.size();
  // Counted only after a complete read; reading the same part twice counts it twice.
  totalRead_ += got;
  return data;
}

}  // namespace sheet
