// "Margem desejada %": Enter prices the product for the margin typed; a box
// says why when no price is applied.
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
  const pricing::MarginSearch result = applyTargetMargin(w, w.eMargemDesejada->value());
  if (const char* reason = reasonNotApplied(result.outcome)) ui::dialogs().information(reason);
}

}  // namespace pricing
