/*
 * Connects the main window to the promotion code: the window calls the workspace::WindowPromotions
 * interface, and each override passes the call straight on to the free function of the same name,
 * keeping no state.
 */
#include "promotions/MainWindowPromotions.h"

#include "promotions/ProductFlags.h"
#include "promotions/ProductSwitches.h"
#include "promotions/PromotionPanel.h"

namespace promotions {

namespace {

using workspace::TFormPrincipal;

class MainWindowPromotions final : public workspace::WindowPromotions {
 public:
  // The promotions:: prefix is needed in these overrides: without it the name would resolve to the
  // member itself, and the call would recurse without end or fail to compile.
  void CarregarPromocoes(TFormPrincipal& w) const override { promotions::CarregarPromocoes(w); }
  void DesativarPromocoes(TFormPrincipal& w) const override { promotions::DesativarPromocoes(w); }
  void AtivarPromocoes(TFormPrincipal& w) const override { promotions::AtivarPromocoes(w); }
  void tableBoxClick(TFormPrincipal& w, const std::string& table) const override {
    promotions::tableBoxClick(w, table);
  }
  void tableBoxMouseDown(TFormPrincipal& w) const override { promotions::tableBoxMouseDown(w); }
  void codeLabelClick(TFormPrincipal& w, ui::Control& label) const override { promotions::codeLabelClick(w, label); }
  void btFlagsClick(TFormPrincipal& w) const override { promotions::btFlagsClick(w); }
  void ePromoNumericaExit(TFormPrincipal& w) const override { promotions::ePromoNumericaExit(w); }
  void ePromoComissaoExit(TFormPrincipal& w) const override { promotions::ePromoComissaoExit(w); }
  void ePromoComissaoKeyPress(TFormPrincipal& w, ui::Control& sender, char32_t& key) const override {
    promotions::ePromoComissaoKeyPress(w, sender, key);
  }
  void eECommerceClick(TFormPrincipal& w) const override { promotions::eECommerceClick(w); }
  void eAutomaticoClick(TFormPrincipal& w) const override { promotions::eAutomaticoClick(w); }
};

}  // namespace

// One shared object, built on the first call and kept until the program ends, so callers may hold
// the reference.
const workspace::WindowPromotions& mainWindowPromotions() {
  static const MainWindowPromotions promotions;
  return promotions;
}

}  // namespace promotions
