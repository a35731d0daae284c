#pragma once
// The quantity breaks of the promotion row: the quantity fields' keys,
// the write when the last field of a table's group is left, and the writer.
namespace ui {
class Control;
}

namespace workspace {
class TFormPrincipal;
}

namespace persist {

// Writes the four quantity breaks of a product on the database the
// connection is on, without switching it: on the main store's database
// through the ERP's procedure produtos_atualiza_quant, elsewhere by an
// update of the product row (a code without a row changes nothing). The
// database name is compared with the main store's path without regard to
// case. Shows the progress in Label8 and empties it when done; database
// errors go to the caller, Label8 then keeps the progress text.
void GravarQuantidades(workspace::TFormPrincipal& mainWindow, long long codigo, long long quant1, long long quant2,
                       long long quant3, long long quant4);

// Leaving the last field of a table's group writes the group's breaks for
// the code its code label shows (50 000: Label84, 60 000: Label90, 70 000:
// Label106, 80 000: Label118; a caption that is not a whole number is a
// conversion error). The 50 000 group's fourth break repeats its third; the
// one-field groups write their quantity four times.
void eQde503Exit(workspace::TFormPrincipal& mainWindow);
void eQde60Exit(workspace::TFormPrincipal& mainWindow);
void eQde704Exit(workspace::TFormPrincipal& mainWindow);
void eQde80Exit(workspace::TFormPrincipal& mainWindow);
// The key handler of the nine quantity fields: Enter moves on within the
// group, then to the next enabled group, then to eData (which loads the
// product again).
void eQde501KeyPress(workspace::TFormPrincipal& mainWindow, const ui::Control& Sender, char32_t Key);

}  // namespace persist
