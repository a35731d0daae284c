#pragma once
// The out-of-state prices in the promotion row: a click on chFora refills
// the row's family prices from the database the connection is on, with the
// out-of-state price levels while the box is checked and the main store's
// otherwise.
#include <string_view>

namespace workspace {
class TFormPrincipal;
}

namespace pricing {

// Reads every product row whose reference code is the one shown in
// lblCodigo and, for each row of a promotion family, sets the family's code
// label and value fields (a later row of a family overwrites an earlier one;
// a family without a row keeps what it showed). Database errors are not
// caught (they go to the window's error handler).
void chForaClick(workspace::TFormPrincipal& w);

// Whether a save at the store (exact code) may go on with the 50 000 table
// product's out-of-state prices, once per process (ESTROVAL).
bool hasOutOfStatePrices(std::string_view store);

}  // namespace pricing
