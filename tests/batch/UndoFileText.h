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

// The text with its FIM line computed anew for the lines before it.
inline std::string resealed(const std::string& text) {
  const std::size_t endPos = text.rfind("FIM\t");
  const std::string body = text.substr(0, endPos);
  std::uint64_t h = 1469598103934665603ull;
  std::size_t lines = 0;
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
    lines += c == '\n';
  }
  char end[64];
  std::snprintf(end, sizeof end, "FIM\t%zu\t%016" PRIx64 "\n", lines, h);
  return body + end;
}

// `text` with the first `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace batchtest
