#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace sheettest {

class TempFolder {
 public:
  TempFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "pv-sheet-XXXXXX").string();
    path_ = ::mkdtemp(t.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sheettest
