#pragma once
// Read access to the parts of a zip archive, bounded in size (internal to
// sheet/).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct zip;

namespace sheet {

class ZipArchive {
 public:
  // Throws SheetError naming `displayName` when the archive cannot be
  // opened or is damaged.
  ZipArchive(const std::filesystem::path& path, std::string displayName, std::uint64_t maxPartBytes,
             std::uint64_t maxTotalBytes);
  // The archive in `bytes`, kept by this object.
  ZipArchive(std::string bytes, std::string displayName, std::uint64_t maxPartBytes, std::uint64_t maxTotalBytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Whether the archive holds the part `name` (compared without regard to
  // case, as part names are).
  bool contains(std::string_view name) const;
  // The decompressed bytes of part `name`. Throws SheetError when it is
  // missing, damaged, encrypted, larger than maxPartBytes, or would bring
  // the archive's total past maxTotalBytes.
  std::string read(std::string_view name);

 private:
  [[noreturn]] void damaged(const std::string& why) const;
  [[noreturn]] void openFailed(int code) const;
  std::string bytes_;
  zip* archive_ = nullptr;
  std::string displayName_;
  std::uint64_t maxPartBytes_, maxTotalBytes_, totalRead_ = 0;
};

}  // namespace sheet
