// "Margem desejada %": Enter prices the product for the margin typed and
// goes on to the next field; a box says why when no price is applied. Either
// way the field is emptied (the margin reached shows in "Lucro"), so that
// walking on with Enter later never applies an old margin again; an empty
// field is passed by Enter as the other fields are.
#include "pricing/FieldHandlers.h"
#include "pricing/TargetMargin.h"
#include "ui/Dialogs.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace {

const char* reasonNotApplied(pricing::MarginSearch::Outcome outcome) {
  using Outcome = pricing::MarginSearch::Outcome;
  switch (outcome) {
    case Outcome::Found: return nullptr;
    case Outcome::NoProduct: return "Carregue um produto antes da margem desejada.";
    case Outcome::NoPurchase: return "Informe os dados da compra antes da margem desejada.";
    case Outcome::Unreachable: return "Nenhum preço de 30 dias alcança a margem desejada.";
    case Outcome::PriceLocked: return "O preço de 30 dias não pode ser alterado.";
  }
  return nullptr;
}

}  // namespace

namespace pricing {

void eMargemDesejadaKeyPress(workspace::TFormPrincipal& w, char32_t& Key) {
  if (Key == U'.') Key = U',';
  if (Key != ui::kEnterChar) return;
  Key = 0;
  ui::NumericEdit& field = *w.eMargemDesejada;
  if (field.text().empty()) {
    w.selectNext(&field);
    return;
  }
  const pricing::MarginSearch result = applyTargetMargin(w, field.value());
  field.setText("");
  if (const char* reason = reasonNotApplied(result.outcome)) {
    // The search went through the 30-day price; the clerk types another
    // margin where the refused one was.
    field.setFocus();
    ui::dialogs().information(reason);
    return;
  }
  w.selectNext(&field);
}

}  // namespace pricing
