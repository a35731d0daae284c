#include "platform/IniFile.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t kMaxBytes = 16 * 1024 * 1024;

// The file as lines of UTF-8 text, without their line ends.
struct Document {
  bool utf8 = false;       // the file is UTF-8: it starts with a byte order mark, or its text is UTF-8
  bool bom = false;        // it starts with a UTF-8 byte order mark
  bool truncated = false;  // only the first kMaxBytes were read: never write it back
  std::vector<std::string> lines;
};

enum class Kind { Section, Key, Other };

struct Line {
  Kind kind = Kind::Other;
  std::string name;   // section or key name, trimmed, as written
  std::string value;  // key value, trimmed, outer quotes removed
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

Line parseLine(std::string_view text) {
  Line line;
  const std::string_view t = trim(text);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    const size_t close = t.rfind(']');
    if (close == std::string_view::npos || close == 0) return line;
    line.kind = Kind::Section;
    line.name = trim(t.substr(1, close - 1));
    return line;
  }
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  const std::string_view name = trim(t.substr(0, eq));
  if (name.empty()) return line;
  std::string_view value = trim(t.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  line.kind = Kind::Key;
  line.name = name;
  line.value = value;
  return line;
}

// Lower case for ASCII and the letters of Windows-1252, for comparing names.
char32_t foldChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    case 0x178: return 0xFF;
    default: return c;
  }
}

std::string fold(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t start = pos;
    const long cp = decodeUtf8(s, pos);
    if (cp < 0)
      out.append(s.substr(start, pos - start));
    else
      appendUtf8(out, foldChar(static_cast<char32_t>(cp)));
  }
  return out;
}

bool sameName(std::string_view a, const std::string& foldedB) { return fold(a) == foldedB; }

Document load(const std::string& path) {
  Document doc;
  std::string bytes;
  // Only regular files are read (a device would never end), and of a huge
  // file only its first kMaxBytes.
  if (InputFile file; file.open(path) && file.isRegular()) {
    char buffer[8192];
    long n;
    while (bytes.size() < kMaxBytes && (n = file.read(buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<size_t>(n));
    char more;
    doc.truncated = bytes.size() >= kMaxBytes && file.read(&more, 1) > 0;
  }
  std::string text;
  const bool nonAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (bytes.compare(0, kBom.size(), kBom) == 0) {
    doc.utf8 = doc.bom = true;
    text = bytes.substr(kBom.size());
  } else if (nonAscii && utf8Valid(bytes)) {
    // Written by an editor that saves UTF-8 without a mark: Windows-1252
    // text with letters outside ASCII is practically never valid UTF-8.
    doc.utf8 = true;
    text = bytes;
  } else {
    text = cp1252ToUtf8(bytes);
  }
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    doc.lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) doc.lines.push_back(text.substr(start));
  return doc;
}

// Replaces an existing file through a temporary file in the same folder, so
// that a failure half way never leaves a truncated file; writes in place when
// the file is new, is a symbolic link or the folder allows no temporary file.
void save(const std::string& path, const Document& doc) {
  std::string text;
  for (const std::string& line : doc.lines) text += line + "\r\n";
  const std::string data = doc.utf8 ? (doc.bom ? std::string(kBom) : std::string()) + text : utf8ToCp1252(text);
  const std::string failure = "Unable to write to " + path;
  if (doc.truncated) throw IniFileError(failure);

  if (isPlainFile(path)) {
    try {
      replaceFile(path, data);
      return;
    } catch (const NoTemporaryFile&) {
      // A folder that allows no new file: write in place below.
    } catch (const FileError&) {
      throw IniFileError(failure);
    }
  }
  try {
    writeFileInPlace(path, data);
  } catch (const FileError&) {
    throw IniFileError(failure);
  }
}

// Index of the header line of the first section of that name, or -1.
long findSection(const Document& doc, const std::string& foldedName) {
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    const Line line = parseLine(doc.lines[i]);
    if (line.kind == Kind::Section && sameName(line.name, foldedName)) return static_cast<long>(i);
  }
  return -1;
}

// Index one past the last line of the section whose header is at `header`.
size_t sectionEnd(const Document& doc, long header) {
  size_t i = static_cast<size_t>(header) + 1;
  while (i < doc.lines.size() && parseLine(doc.lines[i]).kind != Kind::Section) ++i;
  return i;
}

// Index of the key's line inside the section, or -1.
long findKey(const Document& doc, long header, const std::string& foldedKey) {
  const size_t end = sectionEnd(doc, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    const Line line = parseLine(doc.lines[i]);
    if (line.kind == Kind::Key && sameName(line.name, foldedKey)) return static_cast<long>(i);
  }
  return -1;
}

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

bool parseInteger(std::string_view s, int& out) {
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  long long value = 0;
  for (const char c : s) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = value * base + digit;
    if (value > static_cast<long long>(UINT_MAX)) return false;
  }
  if (base == 10) {
    if (negative ? value > -static_cast<long long>(INT_MIN) : value > INT_MAX) return false;
    out = static_cast<int>(negative ? -value : value);
  } else {
    // Hexadecimal covers the 32 bits, as "$FFFFFFFF" reads -1.
    const auto bits = static_cast<unsigned>(value);
    out = static_cast<int>(negative ? 0u - bits : bits);
  }
  return true;
}

}  // namespace

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  const Document doc = load(path_);
  const long header = findSection(doc, fold(section));
  if (header < 0) return defaultValue;
  const long line = findKey(doc, header, fold(key));
  return line < 0 ? defaultValue : parseLine(doc.lines[static_cast<size_t>(line)]).value;
}

int IniFile::readInteger(const std::string& section, const std::string& key,
                         int defaultValue) const {
  int value = 0;
  return parseInteger(readString(section, key, ""), value) ? value : defaultValue;
}

bool IniFile::readBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
  return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const std::string& section) const {
  return findSection(load(path_), fold(section)) >= 0;
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const {
  const Document doc = load(path_);
  const long header = findSection(doc, fold(section));
  return header >= 0 && findKey(doc, header, fold(key)) >= 0;
}

std::vector<std::string> IniFile::readSection(const std::string& section) const {
  const Document doc = load(path_);
  std::vector<std::string> keys;
  const long header = findSection(doc, fold(section));
  if (header < 0) return keys;
  // A set, not a list: a file of many keys must not take quadratic time.
  std::unordered_set<std::string> seen;
  const size_t end = sectionEnd(doc, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    Line line = parseLine(doc.lines[i]);
    if (line.kind != Kind::Key) continue;
    if (!seen.insert(fold(line.name)).second) continue;
    keys.push_back(std::move(line.name));
  }
  return keys;
}

std::vector<std::string> IniFile::readSections() const {
  const Document doc = load(path_);
  std::vector<std::string> sections;
  for (const std::string& text : doc.lines) {
    Line line = parseLine(text);
    if (line.kind == Kind::Section) sections.push_back(std::move(line.name));
  }
  return sections;
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
  Document doc = load(path_);
  const std::string sectionName = oneLine(section);
  const std::string keyName = oneLine(key);
  const std::string entry = oneLine(value);
  const long header = findSection(doc, fold(sectionName));
  if (header < 0) {
    if (!doc.lines.empty() && !trim(doc.lines.back()).empty()) doc.lines.emplace_back();
    doc.lines.push_back("[" + sectionName + "]");
    doc.lines.push_back(keyName + "=" + entry);
  } else if (const long line = findKey(doc, header, fold(keyName)); line >= 0) {
    // Keep the key as it is spelled in the file.
    auto& text = doc.lines[static_cast<size_t>(line)];
    text = std::string(parseLine(text).name) + "=" + entry;
  } else {
    // After the section's last line that is not blank (as Windows appends
    // to the section), so blank lines before the next section stay there.
    size_t insertAt = static_cast<size_t>(header) + 1;
    const size_t end = sectionEnd(doc, header);
    for (size_t i = insertAt; i < end; ++i)
      if (!trim(doc.lines[i]).empty()) insertAt = i + 1;
    doc.lines.insert(doc.lines.begin() + static_cast<long>(insertAt), keyName + "=" + entry);
  }
  save(path_, doc);
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(const std::string& section) {
  Document doc = load(path_);
  const std::string folded = fold(section);
  bool changed = false;
  for (long header; (header = findSection(doc, folded)) >= 0;) {
    const size_t end = sectionEnd(doc, header);
    doc.lines.erase(doc.lines.begin() + header, doc.lines.begin() + static_cast<long>(end));
    changed = true;
  }
  if (changed) save(path_, doc);
}

void IniFile::deleteKey(const std::string& section, const std::string& key) {
  Document doc = load(path_);
  const long header = findSection(doc, fold(section));
  if (header < 0) return;
  const long line = findKey(doc, header, fold(key));
  if (line < 0) return;
  doc.lines.erase(doc.lines.begin() + line);
  save(path_, doc);
}

}  // namespace platform
