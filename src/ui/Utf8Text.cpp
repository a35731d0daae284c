/*
 * Converts between UTF-8 and one char32_t per character, with a reserved code for each byte that
 * does not decode. decode() and length() both step through decodeAt(), so their counts agree, and
 * encode() reverses the mapping.
 */
#include "ui/Utf8Text.h"

#include "platform/Utf8.h"

namespace ui::utf8 {

namespace {

constexpr char32_t kKeptByte = 0xDC80;

// The character at text[pos] (a kept byte when malformed); moves pos past it.
char32_t decodeAt(std::string_view text, std::size_t& pos) {
  // Read before decodeUtf8 moves pos. A malformed 0xE9 gives 0xDC80 + 0x69 = 0xDCE9, which
  // encode() turns back into 0x80 + 0x69 = 0xE9.
  const auto lead = static_cast<unsigned char>(text[pos]);
  const long cp = platform::decodeUtf8(text, pos);
  return cp < 0 ? kKeptByte + (lead & 0x7F) : static_cast<char32_t>(cp);
}

}  // namespace

std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(decodeAt(text, pos));
  return out;
}

std::string encode(char32_t ch) {
  std::string out;
  if (ch >= kKeptByte && ch <= kKeptByte + 0x7F)
    out.push_back(static_cast<char>(0x80 + (ch - kKeptByte)));
  else
    platform::appendUtf8(out, ch);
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
  std::size_t pos = 0;
  while (pos < text.size()) {
    decodeAt(text, pos);
    ++n;
  }
  return n;
}

}  // namespace ui::utf8
