#pragma once
// The quantity breaks of the promotion row: the quantity fields' keys
// (TFormPrincipal::eQde501KeyPress: Enter moves on within the group, then
// to the next enabled group, then to eData, which loads the product
// again), the write when the last field of a table's group is left, and
// the writer.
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
void GravarQuantidades(workspace::TFormPrincipal& janela, long long codigo, long long quant1, long long quant2,
                       long long quant3, long long quant4);

}  // namespace persist
