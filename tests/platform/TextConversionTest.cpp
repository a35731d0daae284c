// UTF-16 and the 8-bit code pages of old file formats, read as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/Utf16.h"

namespace {

struct Utf16Case {
  std::u16string utf16;
  std::string utf8;
};

TEST(Utf16, DecodesToUtf8WithUnpairedSurrogatesReplaced) {
  const Utf16Case cases[] = {
      {u"", ""},
      {u"Preço à vista €", "Preço à vista €"},
      {u"\U0001F600 ok", "\xF0\x9F\x98\x80 ok"},                       // a surrogate pair
      {std::u16string{0xD83D, u'a'}, "\xEF\xBF\xBD" "a"},              // high surrogate alone
      {std::u16string{u'a', 0xDE00}, "a\xEF\xBF\xBD"},                 // low surrogate alone
      {std::u16string{u'a', 0xD83D}, "a\xEF\xBF\xBD"},                 // high surrogate at the end
  };
  for (const auto& c : cases) EXPECT_EQ(platform::utf16ToUtf8(c.utf16), c.utf8);
}

TEST(Utf16, EncodesUtf8AndRoundTrips) {
  for (const std::string text : {"", "Cálculos", "Prelvanto", "ação € \xF0\x9F\x98\x80"})
    EXPECT_EQ(platform::utf16ToUtf8(platform::utf8ToUtf16(text)), text);
  EXPECT_EQ(platform::utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(platform::utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");  // malformed byte
}

TEST(Utf16, DecoderJoinsAPairSplitAcrossPieces) {
  std::string out;
  platform::Utf16Decoder decoder(out);
  decoder.put(0xD83D);
  decoder.put(0xDE00);
  decoder.put(u'x');
  decoder.finish();
  EXPECT_EQ(out, "\xF0\x9F\x98\x80x");
}

struct CodePageCase {
  int codePage;
  std::string bytes;
  std::string utf8;
};

TEST(CodePage, ReadsWindows1252AndTheNamesForIt) {
  const CodePageCase cases[] = {
      {1252, "Pre\xE7o \x80", "Preço €"},
      {0, "Pre\xE7o \x80", "Preço €"},      // no code page named
      {367, "Pre\xE7o", "Preço"},           // ASCII
      {1200, "Pre\xE7o", "Preço"},          // UTF-16 workbooks' 8-bit strings
      {1252, "a\x81" "b\x9D", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},  // bytes the code page leaves undefined
      {1252, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::codePageToUtf8(c.codePage, c.bytes), c.utf8) << c.codePage;
}

TEST(CodePage, ReadsOtherWindowsCodePagesThroughTheSystem) {
  EXPECT_EQ(platform::codePageToUtf8(1251, "\xC0\xE1"), "Аб");        // Cyrillic
  EXPECT_EQ(platform::codePageToUtf8(1250, "\x8A\xB9"), "Šą");        // Central European
  EXPECT_EQ(platform::codePageToUtf8(10000, "\x8D"), "ç");             // Mac Roman
  EXPECT_EQ(platform::codePageToUtf8(32768, "\x8D"), "ç");             // Mac Roman as Excel numbers it
  EXPECT_EQ(platform::codePageToUtf8(424242, "Pre\xE7o"), "Preço");    // unknown: Windows-1252
}

}  // namespace
