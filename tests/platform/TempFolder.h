/*
 * Gives tests a scratch folder of their own and helpers that write and read whole files byte for
 * byte. The folder lives as long as its guard, and its path ends in a slash, so a file name can be
 * appended directly.
 */
#pragma once
// A temporary folder removed with its content when the guard ends.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace platformtest {

class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path folder =
          std::filesystem::temp_directory_path() / ("pv-platform-" + std::to_string(random() % 1000000000));
      std::error_code ec;
      // create_directory returns false for a name already taken, so a clash leads to another try
      // and the guard never adopts a folder it did not make.
      if (std::filesystem::create_directory(folder, ec)) path_ = folder.string() + "/";
    }
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test may have taken rights away from the folder; without them its content could not be
    // removed. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other guard still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The path of UTF-8 text (on Windows a narrow string would be read in the
// ANSI code page).
inline std::filesystem::path utf8Path(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  // The unnamed stream closes at the end of this statement, so the bytes can be read back at once.
  std::ofstream(utf8Path(path), std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(utf8Path(path), std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, not an error.
  s << in.rdbuf();
  return s.str();
}

}  // namespace platformtest
