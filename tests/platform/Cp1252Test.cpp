/*
 * Checks the conversion between UTF-8 and the Windows-1252 code page. One table runs in both
 * directions, for text that survives the trip; a second runs only towards the code page, for text
 * that has no byte there or is not valid UTF-8. A last test covers all 256 byte values.
 */
#include <gtest/gtest.h>

#include "platform/Cp1252.h"

namespace {

using platform::cp1252ToUtf8;
using platform::utf8ToCp1252;

struct CodePageCase {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

class CodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePage, ConvertsBothWays) {
  EXPECT_EQ(utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
  EXPECT_EQ(cp1252ToUtf8(GetParam().cp1252), GetParam().utf8);
}

// The five bytes Windows-1252 leaves undefined pair with the control characters of the same
// number, 0x81 with U+0081. ControlCharacters passes a length of 5 because its zero byte would
// otherwise end the string early.
const CodePageCase kCodePageCases[] = {
    {"Ascii", "Hello, World 123", "Hello, World 123"},
    {"PortugueseAccents", "ação é à ç ÇÃÕ", "a\xE7\xE3o \xE9 \xE0 \xE7 \xC7\xC3\xD5"},
    {"Euro", "€", "\x80"},
    {"TypographicQuotesAndDashes", "“x” ‘y’ – — …", "\x93x\x94 \x91y\x92 \x96 \x97 \x85"},
    {"HighRangeLetters", "Š š Œ œ Ž ž Ÿ ƒ", "\x8A \x9A \x8C \x9C \x8E \x9E \x9F \x83"},
    {"TradeMarkAndPerMille", "™ ‰ † ‡ • ˆ ˜ ‚ „ ‹ ›",
     "\x99 \x89 \x86 \x87 \x95 \x88 \x98 \x82 \x84 \x8B \x9B"},
    {"Latin1Range", "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿ÿ",
     "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0\xB1\xB2\xB3\xB4\xB5\xB6"
     "\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xFF"},
    {"UndefinedBytesMapToControls", "\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},
    {"ControlCharacters", std::string("\t\r\n\0x", 5), std::string("\t\r\n\0x", 5)},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, CodePage, ::testing::ValuesIn(kCodePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnmappableCase {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

class Unmappable : public ::testing::TestWithParam<UnmappableCase> {};

TEST_P(Unmappable, BecomesQuestionMark) {
  EXPECT_EQ(utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
}

// A valid character without a byte gives one mark however long its encoding: the four-byte emoji
// becomes a single "?". Malformed input gives one mark per bad byte, so E2 82 becomes two. U+0080
// fails because byte 0x80 belongs to the euro sign.
const UnmappableCase kUnmappableCases[] = {
    {"Cjk", "日本", "??"},
    {"Emoji", "a😀b", "a?b"},
    {"C1ControlWithoutByte", "\u0080", "?"},
    {"LoneContinuationByte", "a\x80z", "a?z"},
    {"TruncatedSequenceAtEnd", "a\xC3", "a?"},
    {"TruncatedThreeByteSequence", "\xE2\x82", "??"},
    {"OverlongEncoding", "\xC0\xAF", "??"},
    {"EncodedSurrogate", "\xED\xA0\x80", "???"},
    {"BeyondUnicode", "\xF5\x80\x80\x80", "????"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Unmappable, ::testing::ValuesIn(kUnmappableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, EveryByteRoundTrips) {
  std::string all;
  // The counter is an int because an 8-bit one would wrap before reaching 256.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

}  // namespace
