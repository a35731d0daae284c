// A window's shortcut table: a row takes its key before the window's other
// handlers, in its control only when it names one, with the modifiers it
// names; F1 opens "Ajuda", whose lines are the table's rows and the
// window's Alt letters; Alt and a button's letter clicks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/HeadlessFrontEnd.h"
#include "ui/HelpWindow.h"

namespace {

// A window with two edits, a label and a button, whose handlers all write to log; the tests read
// from its order who got a key and when. The form is declared before the references, because their
// initialisers add the controls to it, and after frontEnd, so that it is destroyed first.
struct ShortcutFixture : testing::Test {
  ui::HeadlessFrontEnd frontEnd;
  ui::Form form{"F"};
  ui::Edit& code = form.add<ui::Edit>("code");
  ui::Edit& other = form.add<ui::Edit>("other");
  ui::Label& caption = form.add<ui::Label>("caption");
  ui::Button& save = form.add<ui::Button>("save");
  std::vector<std::string> log;

  void SetUp() override {
    ui::setFrontEnd(&frontEnd);
    code.setTabOrder(0);
    other.setTabOrder(1);
    caption.setCaption("&Outro campo");
    caption.setFocusControl("other");
    save.setCaption("&Gravar (F5)");
    save.onClick = [this](ui::Control&) { log.push_back("save clicked"); };
    // Leaves a mark for each key that gets past the shortcut table; when "form down" is missing, a
    // row dropped the key.
    form.onKeyDown = [this](ui::Form&, ui::Key&, ui::Shift) { log.push_back("form down"); };
    form.setKeyPreview(true);
    // The three rows differ in what they do with the key. F5 leaves it alone, so it goes on to the
    // window; F2 and Escape set it to None, which ends it there. F2 is also tied to the edit
    // "code".
    form.setShortcuts({
        {ui::Key::F5, "Grava", [this](ui::Key&) { log.push_back("F5"); }},
        ui::Shortcut(ui::Key::F2, "Pesquisa",
                     [this](ui::Key& key) {
                       log.push_back("F2");
                       key = ui::Key::None;
                     })
            .in("code"),
        {ui::Key::Escape, "Volta", [this](ui::Key& key) {
           log.push_back("Esc");
           key = ui::Key::None;
         }},
    });
    form.setVisible(true);
    code.setFocus();
  }
  // setFrontEnd was given the address of a member of this fixture, so it is taken back before the
  // member is destroyed.
  void TearDown() override { ui::setFrontEnd(nullptr); }
};

// F5 logs twice, from its row and then from the window; Escape logs only from its row.
TEST_F(ShortcutFixture, ARowRunsBeforeTheWindowsHandlersAndADroppedKeyGoesNoFurther) {
  form.pressKey(ui::Key::F5);
  form.pressKey(ui::Key::Escape, {}, ui::kEscapeChar);
  EXPECT_EQ(log, (std::vector<std::string>{"F5", "form down", "Esc"}));
}

// In "code" the row runs and drops the key. In "other" the row does not apply, so the same key
// reaches the window's handler and logs "form down".
TEST_F(ShortcutFixture, ARowOfOneControlWorksOnlyThere) {
  form.pressKey(ui::Key::F2);
  other.setFocus();
  form.pressKey(ui::Key::F2);
  EXPECT_EQ(log, (std::vector<std::string>{"F2", "form down"}));
}

// Plain F9 does not match the Ctrl row and goes straight to the window. F6 names no modifier, so
// Shift+F6 still runs it. Neither row drops its key, hence the "form down" after each.
TEST_F(ShortcutFixture, ARowWithModifiersTakesOnlyThoseAndOneWithoutTakesAny) {
  ui::Shortcut ctrlOnly(ui::Key::F9, "Só Ctrl+F9", [this](ui::Key&) { log.push_back("ctrl F9"); });
  ctrlOnly.shift.ctrl = true;
  form.setShortcuts({ctrlOnly, {ui::Key::F6, "F6", [this](ui::Key&) { log.push_back("F6"); }}});
  form.pressKey(ui::Key::F9);
  form.pressKey(ui::Key::F9, {.ctrl = true});
  form.pressKey(ui::Key::F6, {.shift = true});
  EXPECT_EQ(log, (std::vector<std::string>{"form down", "ctrl F9", "form down", "F6", "form down"}));
  EXPECT_EQ(ui::keyText(ctrlOnly.key, ctrlOnly.shift), "Ctrl+F9");
}

TEST_F(ShortcutFixture, FOneOpensAjudaWithEveryRowAndEveryAltLetter) {
  std::vector<ui::HelpLine> shown;
  std::string title;
  // Acts as the user while the help is open: it copies the title and the lines for the checks made
  // after the window has closed, then presses Escape to close it.
  frontEnd.setModalPump([&](ui::Form& help) {
    title = help.caption();
    shown = static_cast<ui::HelpWindow&>(help).lines();
    help.pressKey(ui::Key::Escape, {}, ui::kEscapeChar);
  });
  form.pressKey(ui::Key::F1);
  EXPECT_EQ(title, "Ajuda");
  EXPECT_EQ(frontEnd.modalForms(), (std::vector<std::string>{"FormAjuda"}));
  ASSERT_EQ(form.shortcuts().size(), 4u) << "the table's own rows and the F1 row put first";
  std::vector<std::string> keys;
  for (const ui::HelpLine& line : shown) keys.push_back(line.keys + ": " + line.does);
  // The table's rows come first, in their order, then the Alt letters. The letter is the one after
  // the & in the caption, which is shown without the &.
  EXPECT_EQ(keys, (std::vector<std::string>{"F1: Abre esta ajuda: as teclas da janela", "F5: Grava",
                                            "F2: Pesquisa", "Esc: Volta", "Alt+O: Vai ao campo \"Outro campo\"",
                                            "Alt+G: Aciona o botão \"Gravar (F5)\""}));
  EXPECT_EQ(form.focused(), &code) << "the window is as it was";
  EXPECT_TRUE(log.empty()) << "F1 goes no further than the help";
}

// pressMnemonic returns false when nothing takes the letter.
TEST_F(ShortcutFixture, AHiddenButtonsLetterIsNotListedAndDoesNothing) {
  save.setVisible(false);
  const std::vector<ui::HelpLine> lines = ui::helpLines(form);
  for (const ui::HelpLine& line : lines) EXPECT_NE(line.keys, "Alt+G");
  EXPECT_FALSE(form.pressMnemonic(U'g'));
  EXPECT_TRUE(log.empty());
}

// Either case of the letter works. The label's letter goes to the control named by
// setFocusControl, and a disabled button refuses its letter as a hidden one does.
TEST_F(ShortcutFixture, AltAndAButtonsLetterClicksItAndALabelsMovesTheFocus) {
  EXPECT_TRUE(form.pressMnemonic(U'G'));
  EXPECT_EQ(log, (std::vector<std::string>{"save clicked"}));
  EXPECT_EQ(form.focused(), &code) << "a button's letter leaves the focus where it is";
  EXPECT_TRUE(form.pressMnemonic(U'o'));
  EXPECT_EQ(form.focused(), &other);
  save.setEnabled(false);
  EXPECT_FALSE(form.pressMnemonic(U'g'));
}

// The name is kept apart from the expected text because gtest case names cannot hold the plus sign
// or spaces of texts such as "Shift+Tab".
struct KeyName {
  const char* name;
  ui::Key key;
  ui::Shift shift;
  const char* text;
};

class KeyNames : public testing::TestWithParam<KeyName> {};

TEST_P(KeyNames, AsTheHelpWritesThem) { EXPECT_EQ(ui::keyText(GetParam().key, GetParam().shift), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Keys, KeyNames,
                         testing::Values(KeyName{"FunctionKey", ui::Key::F11, {}, "F11"},
                                         KeyName{"Escape", ui::Key::Escape, {}, "Esc"},
                                         KeyName{"Enter", ui::Key::Enter, {}, "Enter"},
                                         KeyName{"ShiftTab", ui::Key::Tab, {.shift = true}, "Shift+Tab"},
                                         KeyName{"ArrowDown", ui::Key::Down, {}, "Seta para baixo"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
