#pragma once
// UTF-16, the text of Windows' wide-character calls, of COM strings and of
// the strings in Excel workbooks. Text inside the program is UTF-8.
#include <string>
#include <string_view>

namespace platform {

// Decodes UTF-16 one code unit at a time into UTF-8, for text that arrives
// in pieces (a string split over records). A surrogate without its partner
// becomes U+FFFD.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(std::string& out) : out_(out) {}
  void put(char16_t unit);
  // Ends the text: a high surrogate still waiting becomes U+FFFD.
  void finish();

 private:
  std::string& out_;
  char16_t pendingHigh_ = 0;
};

// UTF-16 to UTF-8 (unpaired surrogates as U+FFFD).
std::string utf16ToUtf8(std::u16string_view utf16);
// UTF-8 to UTF-16; malformed UTF-8 becomes U+FFFD, one a byte.
std::u16string utf8ToUtf16(std::string_view utf8);

}  // namespace platform
