#pragma once
// UTF-8 text as characters, for the edits' caret and selection. Internal to
// the toolkit.
//
// Malformed bytes (platform/Utf8.h) are kept: each one becomes its own
// character (U+DC80 + byte, never a real character) and is written back as
// the same byte, so editing never loses or invents bytes.
#include <string>
#include <string_view>

namespace ui::utf8 {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view chars);
// One character (a code point, or a kept bad byte) as UTF-8.
std::string encode(char32_t ch);
// Number of characters in the sense of decode().
int length(std::string_view text);

}  // namespace ui::utf8
