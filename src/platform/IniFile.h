#pragma once
// An INI file with Windows profile semantics.
//
//   platform::IniFile ini(platform::executableFolder() + "dbconfig.ini");
//   std::string path = ini.readString("DB", "SUPORTE", defaultPath);
//
// - Section and key names are case-insensitive (for the letters of
//   Windows-1252). The first section of a name counts, and in it the first
//   key of a name; later duplicates are ignored.
// - Values are trimmed of blanks; a value enclosed in a pair of double or
//   single quotes loses them. A missing file, section or key gives the
//   caller's default; none of these is an error.
// - Lines are "[section]", "key=value" or comments starting with ';'. Other
//   lines (no '=', no closing ']', an empty key, key lines before the first
//   section) are ignored, so a malformed file is read as far as it goes.
// - On disk the file is Windows-1252, or UTF-8 when it starts with a UTF-8
//   byte order mark or, without one, when it has bytes outside ASCII and is
//   valid UTF-8 throughout (it is written back as it was read); the
//   interface is UTF-8. LF, CR LF and CR line ends are read;
//   writing writes CR LF. Only regular files are read, at most their first
//   16 MiB (a bigger file is read that far and never written).
// - Every call reads the file anew and every write rewrites it at once, so
//   two IniFile objects on one path always agree (as the Windows profile
//   functions do). The object holds no open file.
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A write that could not be done (folder or file not writable).
class IniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  static constexpr const char* className = "EIniFileException";
};

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& fileName() const { return path_; }

  std::string readString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // A decimal integer with optional sign, or hexadecimal written "$1F" or
  // "0x1F", within 32 bits. Any other text (also "12abc") gives the default.
  int readInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // As the Windows class library reads it: an integer, true when not 0. Text
  // that is not an integer ("true", "yes") gives the default.
  bool readBool(const std::string& section, const std::string& key, bool defaultValue) const;

  bool sectionExists(const std::string& section) const;
  bool valueExists(const std::string& section, const std::string& key) const;
  // The key names of a section, as written in the file, in file order
  // (empty when the section is missing).
  std::vector<std::string> readSection(const std::string& section) const;
  // The section names, as written, in file order.
  std::vector<std::string> readSections() const;

  // Sets a key, creating the file and the section when needed; every other
  // line (comments, order, other sections) is kept. A line break inside a
  // name or value is written as a blank (one entry is one line). Throws
  // IniFileError when the file cannot be written.
  void writeString(const std::string& section, const std::string& key, const std::string& value);
  void writeInteger(const std::string& section, const std::string& key, int value);
  void writeBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"
  // Removes every section of that name with all its lines; not an error when
  // missing. Throws IniFileError when the file cannot be written.
  void eraseSection(const std::string& section);
  // Removes the key's line; not an error when missing.
  void deleteKey(const std::string& section, const std::string& key);

 private:
  std::string path_;
};

}  // namespace platform
