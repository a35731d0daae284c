#pragma once
// UTF-8, the encoding of all text inside the program: the one decoder and
// encoder every layer uses.
//
// Malformed input: a byte that does not start a well-formed sequence (a
// stray continuation byte, a lead byte without its continuation bytes, an
// overlong form, a surrogate, anything above U+10FFFF) is malformed by
// itself; the decoder reports it and moves on by that one byte, so the next
// byte is decoded afresh. What a malformed byte becomes is the caller's
// choice, named at each call: '?' in Windows-1252 (Cp1252.h), U+FFFD in code
// points (utf8CodePoints), the byte kept as it is by the edits (ui/Utf8Text.h),
// a refusal by the table's fields (utf8Valid).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decodes the UTF-8 sequence at text[pos] and moves pos past it; a malformed
// byte gives -1 and moves pos by one byte. pos must be below text.size();
// never reads past the text.
long decodeUtf8(std::string_view text, std::size_t& pos);
// Appends the UTF-8 form of a code point (a surrogate or a value above
// U+10FFFF as U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

// Calls f(code point) for each code point of `utf8` in order, f(-1) for
// each malformed byte.
template <class F>
void forEachCodePoint(std::string_view utf8, F&& f) {
  std::size_t pos = 0;
  while (pos < utf8.size()) f(decodeUtf8(utf8, pos));
}

// The code points of UTF-8 text, each malformed byte as U+FFFD.
std::u32string utf8CodePoints(std::string_view utf8);
// True when `text` has no malformed byte.
bool utf8Valid(std::string_view text);
// The number of code points of valid UTF-8 text.
std::size_t utf8Length(std::string_view text);
// The first `chars` code points of valid UTF-8 text (all of it if shorter).
std::string_view utf8Prefix(std::string_view text, std::size_t chars);

}  // namespace platform
