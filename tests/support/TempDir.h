#pragma once
// A fresh, empty folder for one test, removed with everything in it when the
// object goes.
#include <filesystem>
#include <string_view>

namespace testsupport {

class TempDir {
 public:
  // Creates "<system temp>/<prefix>-XXXXXX". Throws std::runtime_error when
  // the folder cannot be made.
  explicit TempDir(std::string_view prefix = "prelvanto-test");
  ~TempDir();  // removes the folder; never throws
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
