/*
 * Builds the flags dialog from its embedded form file and filters what is typed in it. The
 * constructor registers the key handlers by name, loads the form, then looks up its controls by
 * name for the public pointers.
 */
#include "promotions/TFormFlags.h"

#include "ui/FormFile.h"

namespace promotions {

TFormFlags::TFormFlags() : ui::Form("FormFlags") {
  bindKeyPress("eFlag1KeyPress", [this](ui::Control& s, char32_t& k) { eFlag1KeyPress(s, k); });
  bindKeyPress("eFlagAbcKeyPress", [this](ui::Control& s, char32_t& k) { eFlagAbcKeyPress(s, k); });
  ui::loadForm(*this, ui::embeddedForm("TFormFlags"), "TFormFlags.form");
  // These look-ups must follow loadForm, which creates the controls they find.
  eFlag1 = &get<ui::LabeledEdit>("eFlag1");
  eFlag2 = &get<ui::LabeledEdit>("eFlag2");
  eFlag3 = &get<ui::LabeledEdit>("eFlag3");
  eFlag4 = &get<ui::LabeledEdit>("eFlag4");
  eFlag5 = &get<ui::LabeledEdit>("eFlag5");
  Label1 = &label("Label1");
  eFlagAbc = &get<ui::ComboBox>("eFlagAbc");
  Panel1 = &get<ui::Container>("Panel1");
  btOk = &get<ui::Button>("btOk");
  Button2 = &get<ui::Button>("Button2");
}

// Key is a reference: writing 0 drops the character for the caller too.
void TFormFlags::eFlag1KeyPress(ui::Control& Sender, char32_t& Key) {
  if (Key == ui::kEnterChar) {
    selectNext(&Sender, true);
    // Without this return Enter would fall through to the digit test and be zeroed.
    return;
  }
  if ((Key < U'0' || Key > U'9') && Key != ui::kBackspaceChar) Key = 0;
}

// Keys other than Enter pass unchanged.
void TFormFlags::eFlagAbcKeyPress(ui::Control& Sender, char32_t& Key) {
  if (Key == ui::kEnterChar) selectNext(&Sender, true);
}

}  // namespace promotions
