#pragma once
// An undo file's text as someone with an editor changes it: read, edit,
// and, for a deliberate edit, the closing line made to match again (its
// checksum is no seal, only a guard against damage).
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace batchtest {

inline std::string textOf(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// The text with its check lines (every SOMA, and FIM) computed anew for
// the lines before them.
inline std::string resealed(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  std::size_t rows = 0;
  std::string out;
  std::size_t at = 0;
  auto hex = [](std::uint64_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return std::string(b);
  };
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (line.rfind("SOMA\t", 0) == 0) {
      out += "SOMA\t" + hex(h) + "\n";
    } else if (line.rfind("FIM\t", 0) == 0) {
      out += "FIM\t" + std::to_string(rows) + "\t" + hex(h) + "\n";
    } else {
      for (unsigned char c : line + "\n") {
        h ^= c;
        h *= 1099511628211ull;
      }
      rows += line.rfind("LINHA\t", 0) == 0;
      out += line + "\n";
    }
  }
  return out;
}

// `text` with every `from` replaced by `to`.
inline std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// `text` with the first `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace batchtest
