#pragma once
// The product flags dialog (caption "Flags"): the five flags of the loaded
// product, three-digit whole numbers, and its ABC class. Created for each
// use from its form file TFormFlags.form and shown modally; btOk closes it
// with modal::Ok, Button2 ("Cancelar") with modal::Cancel.
//
// Keys: the flag edits take only the digits, Backspace and Enter; Enter in
// a flag edit or in eFlagAbc moves to the next control in tab order.
#include "ui/Controls.h"
#include "ui/Form.h"

namespace promotions {

class TFormFlags : public ui::Form {
 public:
  TFormFlags();

  ui::LabeledEdit *eFlag1, *eFlag2, *eFlag3, *eFlag4, *eFlag5;
  ui::Label* Label1;
  ui::ComboBox* eFlagAbc;
  ui::Container* Panel1;
  ui::Button *btOk, *Button2;

  // Key handler of the five flag edits.
  void eFlag1KeyPress(ui::Control& Sender, char32_t& Key);
  void eFlagAbcKeyPress(ui::Control& Sender, char32_t& Key);
};

}  // namespace promotions
