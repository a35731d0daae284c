// Text editing of edits: caret, selection, limits, and the spin edit.
#include <gtest/gtest.h>

#include "ui/Form.h"

namespace {

// Drives an Edit as a person's typing would and checks its text, caret, selection and number of
// onChange calls. Keys reach it either directly through applyKey or through the form's typeText
// and pressKey, which go to the focused control and so need a setFocus first. Taking the focus
// also selects the whole text, which several tests rely on or have to undo. The spin and labeled
// edit tests build their own form.
struct EditFixture : testing::Test {
  ui::Form form{"F"};
  // A reference to a control that `form` makes, so `form` has to be declared before it.
  ui::Edit& edit = form.add<ui::Edit>("edit");
  int changes = 0;

  void SetUp() override {
    edit.onChange = [this](ui::Control&) { ++changes; };
  }
};

TEST_F(EditFixture, TypingInsertsAtTheCaretAndRunsOnChange) {
  edit.setText("ac");
  edit.setSelection(1, 0);
  // The setText above has already run onChange; only the key should count.
  changes = 0;
  edit.applyKey(U'b');
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_EQ(edit.selStart(), 2);
  EXPECT_EQ(changes, 1);
}

TEST_F(EditFixture, TypingReplacesTheSelection) {
  edit.setText("hello");
  edit.selectAll();
  // Focusing selects "hello" as well, so the h replaces it and the i follows.
  form.setFocus(&edit);
  form.typeText("hi");
  EXPECT_EQ(edit.text(), "hi");
}

TEST_F(EditFixture, BackspaceDeletesTheSelectionOrTheCharacterBeforeTheCaret) {
  edit.setText("abcd");
  // Selects "bc". The first backspace removes just that and leaves the caret after the a, which
  // the second one removes.
  edit.setSelection(1, 2);
  edit.applyKey(ui::kBackspaceChar);
  EXPECT_EQ(edit.text(), "ad");
  edit.applyKey(ui::kBackspaceChar);
  EXPECT_EQ(edit.text(), "d");
  edit.applyKey(ui::kBackspaceChar);  // caret at the start: nothing
  EXPECT_EQ(edit.text(), "d");
}

TEST_F(EditFixture, DeleteRemovesTheCharacterAfterTheCaret) {
  edit.setText("abc");
  edit.setSelection(0, 0);
  form.setFocus(&edit);
  // Set again because taking the focus selected the whole text: Delete would otherwise remove all
  // of "abc".
  edit.setSelection(0, 0);
  form.pressKey(ui::Key::Delete);
  EXPECT_EQ(edit.text(), "bc");
  // Puts the caret behind the c, where Delete finds nothing to remove.
  form.pressKey(ui::Key::End);
  form.pressKey(ui::Key::Delete);
  EXPECT_EQ(edit.text(), "bc");
}

TEST_F(EditFixture, EditsCharactersNotBytes) {
  edit.setText("ação");
  // Four characters, although "ação" takes six bytes in UTF-8. After setText the caret stands at
  // the end.
  EXPECT_EQ(edit.selStart(), 4);
  edit.applyKey(ui::kBackspaceChar);
  edit.applyKey(ui::kBackspaceChar);
  EXPECT_EQ(edit.text(), "aç");
  edit.applyKey(U'é');
  EXPECT_EQ(edit.text(), "açé");
  edit.setSelection(1, 1);
  EXPECT_EQ(edit.selectedText(), "ç");
}

TEST_F(EditFixture, MaxLengthRefusesFurtherCharactersButNotCode) {
  edit.setMaxLength(3);
  form.setFocus(&edit);
  form.typeText("12345");
  EXPECT_EQ(edit.text(), "123");
  edit.setText("123456");
  EXPECT_EQ(edit.text(), "123456");
}

TEST_F(EditFixture, ReadOnlyEditsIgnoreTypingAndBackspace) {
  edit.setText("x");
  edit.setReadOnly(true);
  form.setFocus(&edit);
  // The focus has selected the x, so a letter or backspace that got through would replace or
  // remove it.
  form.typeText("abc\b");
  form.pressKey(ui::Key::Delete);
  EXPECT_EQ(edit.text(), "x");
}

TEST_F(EditFixture, UpperCaseTurnsTypedLettersToCapitals) {
  edit.setUpperCase(true);
  form.setFocus(&edit);
  form.typeText("ab1ç");
  // Capitals are not limited to ASCII: ç becomes Ç, and the digit stays.
  EXPECT_EQ(edit.text(), "AB1Ç");
}

TEST_F(EditFixture, EnterAndEscapeDoNotChangeTheText) {
  edit.setText("x");
  form.setFocus(&edit);
  form.pressKey(ui::Key::Enter);
  form.pressKey(ui::Key::Escape);
  EXPECT_EQ(edit.text(), "x");
}

TEST_F(EditFixture, SettingTextRunsOnChangeOnlyWhenItDiffers) {
  edit.setText("a");
  edit.setText("a");
  EXPECT_EQ(changes, 1);
}

TEST_F(EditFixture, WhollySelectedTextStaysSelectedWhenCodeReplacesIt) {
  edit.setText("old");
  edit.selectAll();
  edit.setText("newer");
  EXPECT_EQ(edit.selStart(), 0);
  // The selection grows with the text, from 3 characters to 5. A bare caret, as below, stays where
  // it was.
  EXPECT_EQ(edit.selLength(), 5);
  edit.setSelection(1, 0);
  edit.setText("x");
  EXPECT_EQ(edit.selStart(), 1);
  EXPECT_EQ(edit.selLength(), 0);
}

TEST_F(EditFixture, SelectionIsClampedToTheText) {
  edit.setText("abc");
  // The start is raised to 0 and the length cut to the 3 characters there are. Below, start 7
  // becomes 3, the end, which leaves nothing to select.
  edit.setSelection(-4, 10);
  EXPECT_EQ(edit.selStart(), 0);
  EXPECT_EQ(edit.selLength(), 3);
  edit.setSelection(7, 1);
  EXPECT_EQ(edit.selStart(), 3);
  EXPECT_EQ(edit.selLength(), 0);
}

TEST(SpinEdit, ReadsWholeNumbersAndStaysWithinItsLimits) {
  ui::Form form("F");
  auto& s = form.add<ui::SpinEdit>("s");
  EXPECT_EQ(s.value(), 0);
  s.setText("-15");
  EXPECT_EQ(s.value(), -15);
  s.setText("abc");
  // Text that is no number reads as 0.
  EXPECT_EQ(s.value(), 0);
  s.minValue = 1;
  s.maxValue = 10;
  // 50 is held at maxValue. The keys obey the limit too: Up stays at 10, Down gives 9.
  s.setValue(50);
  EXPECT_EQ(s.text(), "10");
  s.setFocus();
  form.pressKey(ui::Key::Up);
  EXPECT_EQ(s.value(), 10);
  form.pressKey(ui::Key::Down);
  EXPECT_EQ(s.value(), 9);
}

TEST(SpinEdit, TypingTakesDigitsAndALeadingMinus) {
  ui::Form form("F");
  auto& s = form.add<ui::SpinEdit>("s");
  s.setFocus();
  // The x is refused, and so is the second minus, which is not at the start.
  form.typeText("-1x0-");
  EXPECT_EQ(s.text(), "-10");
}

TEST(LabeledEdit, KeepsItsLabelCaptionApartFromTheText) {
  ui::Form form("F");
  auto& e = form.add<ui::LabeledEdit>("eFlag1");
  e.setLabelCaption("Flag 1");
  e.setText("3");
  EXPECT_EQ(e.labelCaption(), "Flag 1");
  EXPECT_EQ(e.text(), "3");
}

}  // namespace
