#pragma once
// "Todas as lojas": the purchase typed in the main window at each of the
// thirteen stores (pricing/EveryStoreComparison.h), one column per store
// and one row per figure of the side-by-side table (sideBySideRows(), and
// "Erro" when a store could not be read), the window's own store marked
// "►". Read-only; Esc or "Fechar" closes it.
#include <memory>
#include <string>
#include <vector>

#include "pricing/WhatIf.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace pricing {

class TFormLojas : public ui::Form {
 public:
  // `store` is the main window's store; `request` the purchase priced.
  TFormLojas(std::vector<WhatIfSheet> sheets, const std::string& store, const WhatIfRequest& request);
  ~TFormLojas() override;

  ui::Label *lblProduto, *lblCompra, *lblLoja;
  ui::DataGrid* gLojas;
  ui::Button* btFechar;

  const std::vector<WhatIfSheet>& sheets() const { return sheets_; }

  // The mark before the window's own store in its column's title.
  static constexpr const char* kMark = "► ";

 private:
  class Cells;

  std::vector<WhatIfSheet> sheets_;
  std::unique_ptr<Cells> cells_;
};

}  // namespace pricing
