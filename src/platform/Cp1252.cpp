/*
 * Converts between Windows-1252 and Unicode with one 32-entry table for bytes 80 to 9F; outside
 * that range byte and code point are equal. The string functions apply the single-character ones
 * along the text.
 */
#include "platform/Cp1252.h"

#include "platform/Utf8.h"

namespace platform {

namespace {

// Code points of the bytes 80 to 9F; the undefined ones map to themselves.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

int unicodeToCp1252(char32_t cp) {
  // Code points 80 to 9F must go through the table: U+0081 is found there and gives byte 81, while
  // U+0080 is absent and gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

std::string utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  forEachCodePoint(utf8, [&](long cp) {
    // A negative value marks a malformed byte and must be caught before the cast to an unsigned
    // type.
    const int byte = cp < 0 ? -1 : unicodeToCp1252(static_cast<char32_t>(cp));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  });
  return out;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (const char c : cp1252) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace platform
