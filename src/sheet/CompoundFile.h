#pragma once
// Reading one stream out of an OLE2 compound file (the container of .xls
// workbooks), every sector number and size checked (internal to sheet/).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

class CompoundFile {
 public:
  // Parses the header, the allocation tables and the directory of `file`
  // (the whole file's bytes, which must outlive this object). Throws
  // SheetError naming `displayName` when they are damaged.
  CompoundFile(std::string_view file, std::string displayName);

  // Whether a stream of that name exists (names compare without regard to
  // ASCII case, as the format says).
  bool contains(std::u16string_view name) const;
  // The bytes of the stream named `name`; nullopt when there is none.
  // Throws SheetError when its sectors are damaged or it is larger than
  // `maxBytes`.
  std::optional<std::string> read(std::u16string_view name, std::uint64_t maxBytes) const;

 private:
  struct Entry {
    std::u16string name;
    std::uint8_t type;
    std::uint32_t start;
    std::uint64_t size;
  };
  [[noreturn]] void damaged(const std::string& why) const;
  std::string_view sector(std::uint32_t index) const;
  std::string chain(std::uint32_t start, std::uint64_t maxBytes, const char* what, bool exact) const;
  const Entry* find(std::u16string_view name) const;

  std::string_view file_;
  std::string displayName_;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t sectorCount_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::string miniStream_;
  std::vector<Entry> entries_;
};

}  // namespace sheet
