// The one UTF-8 decoder: well-formed sequences, and the policy for malformed
// bytes (each one reported by itself, the next byte decoded afresh), as the
// callers see it.
#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1252.h"
#include "platform/Utf8.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string codePoints;  // malformed bytes as U+FFFD
};

// Some literals are split, as in "\xC3\xA7" "b", because a hex escape takes every hex digit that
// follows and would swallow the b.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "ab", U"ab"},
    {"TwoBytes", "a\xC3\xA7" "b", U"a\u00E7b"},
    {"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
    {"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"StrayContinuation", "\x80" "a", U"\uFFFDa"},
    {"LeadWithoutContinuation", "\xC3" "a", U"\uFFFDa"},
    {"TruncatedAtTheEnd", "a\xE2\x82", U"a\uFFFD\uFFFD"},
    {"OverlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
    {"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadF5", "\xF5\x80", U"\uFFFD\uFFFD"},
    {"BrokenSequenceThenAGoodOne", "\xE2\x82" "\xC3\xA7", U"\uFFFD\uFFFD\u00E7"},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, EachMalformedByteIsReportedByItself) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(platform::utf8CodePoints(c.bytes), c.codePoints);
  // Validity is derived from the expected text, so a row whose bytes properly encode U+FFFD itself
  // would be taken for malformed.
  EXPECT_EQ(platform::utf8Valid(c.bytes), c.codePoints.find(U'\uFFFD') == std::u32string::npos);
  // Windows-1252 takes the same decoding, '?' for each malformed byte.
  std::string cp1252;
  for (char32_t cp : c.codePoints) {
    const int b = cp == U'\uFFFD' ? -1 : platform::unicodeToCp1252(cp);
    cp1252 += b < 0 ? '?' : static_cast<char>(b);
  }
  EXPECT_EQ(platform::utf8ToCp1252(c.bytes), cp1252);
}

// The name becomes part of the test's name, so googletest needs it unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, DecodingNeverReadsPastTheText) {
  const std::string text = "\xF0\x9F\x98\x80";
  for (std::size_t n = 1; n <= text.size(); ++n) {
    // The view ends early but the rest of the character still lies behind it in memory. A decoder
    // that read past the end would find a whole character and take one step; with n = 3 the right
    // result is three steps of one byte.
    const std::string_view cut(text.data(), n);
    std::size_t pos = 0, steps = 0;
    while (pos < cut.size()) {
      platform::decodeUtf8(cut, pos);
      ++steps;
    }
    EXPECT_EQ(pos, n);
    EXPECT_EQ(steps, n == text.size() ? 1u : n) << n;
  }
}

TEST(Utf8, LengthAndPrefixCountCodePoints) {
  const std::string text = "a\xC3\xA7\xE2\x82\xAC" "b";  // a ç € b
  EXPECT_EQ(platform::utf8Length(text), 4u);
  // Two code points are three bytes here, 1 for a and 2 for ç. A count beyond the length, like 9,
  // gives the whole text.
  EXPECT_EQ(platform::utf8Prefix(text, 2), "a\xC3\xA7");
  EXPECT_EQ(platform::utf8Prefix(text, 9), text);
  EXPECT_EQ(platform::utf8Prefix(text, 0), "");
}

TEST(Utf8, EncodingReplacesWhatIsNoCharacter) {
  std::string out;
  for (char32_t cp : {U'a', char32_t{0xE7}, char32_t{0x20AC}, char32_t{0x1F600}, char32_t{0xD800}, char32_t{0x110000}})
    platform::appendUtf8(out, cp);
  // The last two inputs, a surrogate and a value above U+10FFFF, each end up as EF BF BD, the
  // encoding of U+FFFD.
  EXPECT_EQ(out, "a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
