/*
 * Filters decoded characters, not bytes, so UTF-8 continuation bytes 0x80-0x9F are not dropped.
 */
#include "ui/TypedText.h"

#include "ui/Utf8Text.h"

namespace ui {

std::string typedText(std::string_view text) {
  std::u32string kept;
  for (char32_t ch : utf8::decode(text))
    if (ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F)) kept += ch;
  return utf8::encode(kept);
}

}  // namespace ui
