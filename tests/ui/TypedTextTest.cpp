// What a paste types into the model: the characters, without the control
// characters that would be keys of their own.
#include "ui/TypedText.h"

#include <gtest/gtest.h>

namespace {

// The texts are std::string, not char pointers, so that a row can hold a NUL.
struct PasteCase {
  const char* name;
  std::string pasted;
  std::string typed;
};

class TypedText : public testing::TestWithParam<PasteCase> {};

TEST_P(TypedText, KeepsTheCharactersAndDropsTheControlCharacters) {
  EXPECT_EQ(ui::typedText(GetParam().pasted), GetParam().typed);
}

// The explicit length 5 keeps what follows the NUL. Literals are split after a hex escape where
// the next letter would be read as part of it, as the b after \x7F. C1 controls are two bytes in
// UTF-8 and both must go, while the no-break space, C2 A0, shares their first byte and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedText,
    testing::Values(PasteCase{"PlainTextAsItIs", "12,50", "12,50"},
                    PasteCase{"LineBreaksOfACopiedCellGo", "7891000\r\n", "7891000"},
                    PasteCase{"TabsBetweenCellsGo", "1\t2", "12"},
                    PasteCase{"DeleteAndNulGo", std::string("a\x7F" "b\0c", 5), "abc"},
                    PasteCase{"C1ControlsGo", "a\xC2\x85" "b\xC2\x9F" "c", "abc"},
                    PasteCase{"AccentsAndTheNoBreakSpaceStay", "Pre\xC3\xA7o\xC2\xA0" "\xC3\xBAnico", "Pre\xC3\xA7o\xC2\xA0\xC3\xBAnico"},
                    PasteCase{"CharactersBeyondTheBasicPlaneStay", "\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},
                    PasteCase{"AMalformedByteIsKept", "a\xFF" "b", "a\xFF" "b"},
                    PasteCase{"OnlyControlsTypeNothing", "\r\n\t", ""}),
    [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

}  // namespace
