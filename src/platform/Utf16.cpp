/*
 * Converts between UTF-16 and UTF-8, carrying a high surrogate in the decoder until the next unit
 * shows whether it has a partner.
 */
#include "platform/Utf16.h"

#include "platform/Utf8.h"

namespace platform {

void Utf16Decoder::put(char16_t unit) {
  if (pendingHigh_) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      appendUtf8(out_, 0x10000 + ((char32_t(pendingHigh_) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
      pendingHigh_ = 0;
      return;
    }
    // Only the waiting surrogate is replaced; the current unit is still handled below and may
    // itself start a pair.
    appendUtf8(out_, 0xFFFD);
    pendingHigh_ = 0;
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) pendingHigh_ = unit;
  else if (unit >= 0xDC00 && unit <= 0xDFFF) appendUtf8(out_, 0xFFFD);
  else appendUtf8(out_, unit);
}

void Utf16Decoder::finish() {
  if (pendingHigh_) appendUtf8(out_, 0xFFFD);
  pendingHigh_ = 0;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  Utf16Decoder decoder(out);
  for (const char16_t unit : utf16) decoder.put(unit);
  decoder.finish();
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  forEachCodePoint(utf8, [&](long decoded) {
    const char32_t cp = decoded < 0 ? U'\uFFFD' : static_cast<char32_t>(decoded);
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 leaves 0xF600, split into D83D and DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  });
  return out;
}

}  // namespace platform
