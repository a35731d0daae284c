#pragma once
// The purchase typed in the main window, priced at each of the thirteen
// stores as `prelvanto sheet --all-stores` prices it (runWhatIfAtEveryStore,
// pricing/WhatIf.h), without touching the window: the sheets are made on a
// second main window of their own, opened on the main store's database as
// the host opens one, with the same user and connection parameters, shown
// and answered by a headless front end of their own (its boxes answered as
// closed), and destroyed afterwards. The process-wide state is put back as
// it was; nothing is saved, and the window's fields and connection are not
// used.
#include <vector>

#include "pricing/WhatIf.h"

namespace workspace {
class TFormPrincipal;
}

namespace pricing {

// The window's purchase as a what-if request: its product (eCodigo), the
// purchase fields eNF, ePedido, eIPI_Entrada, eSubstituicao, ePIS_Entrada,
// eCofins_Entrada, eFrete and eICMS_Entrada, the two dollar fields when
// they are enabled (an imported product), and the 30-day price
// VlCalculado2, each with the text the window shows.
WhatIfRequest purchaseOf(const workspace::TFormPrincipal& w);

// The request's sheets at the thirteen stores in registry order. Throws
// db::DbError when the second window cannot connect to the main store's
// database; a store that cannot be read has its error in its sheet.
std::vector<WhatIfSheet> compareAtEveryStore(const workspace::TFormPrincipal& w, const WhatIfRequest& request);

}  // namespace pricing
