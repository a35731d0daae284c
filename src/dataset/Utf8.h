#pragma once
// UTF-8 helpers of the table and its file: texts are UTF-8 and field widths
// count characters (code points).
#include <cstddef>
#include <string_view>

namespace dataset::utf8 {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool valid(std::string_view text);
// Number of code points of valid UTF-8 text.
std::size_t length(std::string_view text);
// The first `chars` code points of valid UTF-8 text (all of it if shorter).
std::string_view prefix(std::string_view text, std::size_t chars);

}  // namespace dataset::utf8
