#include "ui/Utf8Text.h"

namespace ui::utf8 {

namespace {

constexpr char32_t kKeptByte = 0xDC80;

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the character at text[i]; sets `used` to its byte count.
char32_t decodeAt(std::string_view text, std::size_t i, std::size_t& used) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  used = 1;
  if (b0 < 0x80) return b0;
  std::size_t n = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return kKeptByte + (b0 & 0x7F);
  }
  if (i + n > text.size()) return kKeptByte + (b0 & 0x7F);
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if (!continuation(b)) return kKeptByte + (b0 & 0x7F);
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kKeptByte + (b0 & 0x7F);
  used = n;
  return cp;
}

}  // namespace

std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t used = 1;
    out.push_back(decodeAt(text, i, used));
    i += used;
  }
  return out;
}

std::string encode(char32_t ch) {
  std::string out;
  if (ch >= kKeptByte && ch <= kKeptByte + 0x7F) {
    out.push_back(static_cast<char>(0x80 + (ch - kKeptByte)));
  } else if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    if (ch >= 0xD800 && ch <= 0xDFFF) ch = 0xFFFD;
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch <= 0x10FFFF) {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out = "\xEF\xBF\xBD";  // U+FFFD for a value that is no character
  }
  return out;
}

std::string encode(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t ch : chars) out += encode(ch);
  return out;
}

int length(std::string_view text) {
  int n = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t used = 1;
    decodeAt(text, i, used);
    i += used;
    ++n;
  }
  return n;
}

}  // namespace ui::utf8
