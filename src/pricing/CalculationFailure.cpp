/*
 * Words the reasons why a calculation cannot be made and switches the window between its failed
 * and its calculated state. The reason functions name a field by its caption, and
 * RequirePositivePrice throws such a text. MarcarSemCalculo stores the reason and puts it in
 * Label8 behind a fixed prefix, by which CalculoFeito later recognises the line it has to remove.
 */
#include "pricing/CalculationFailure.h"

#include "ui/Color.h"
#include "ui/Controls.h"
#include "ui/Rounding.h"
#include "workspace/FieldCaptions.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

const std::string kLinePrefix = "Cálculo impossível: ";

std::string quoted(const std::string& controlName) { return "\"" + workspace::FieldCaption(controlName) + "\""; }

}  // namespace

std::string PriceNotPositive(const std::string& controlName) {
  return "o campo " + quoted(controlName) + " deve ser maior que zero";
}

std::string ValueNotFinite(const std::string& controlName) {
  return "o campo " + quoted(controlName) + " não teria um valor finito";
}

std::string ValueTooLarge(const std::string& controlName) {
  return "o valor do campo " + quoted(controlName) + " não caberia nele";
}

std::string ReasonOf(const ui::NotCalculable& e) {
  return e.tooLarge() ? ValueTooLarge(e.field()) : ValueNotFinite(e.field());
}

void RequirePositivePrice(workspace::TFormPrincipal& w) {
  // Written as a negated comparison so that NaN, which is not above 0, is refused as well.
  if (!(w.VlCalculado2->value() > 0) || w.VlCalculado2->notCalculated())
    throw CalculationImpossible(PriceNotPositive(w.VlCalculado2->name()));
}

void MarcarSemCalculo(workspace::TFormPrincipal& w, const std::string& reason) {
  w.CalculoImpossivel = reason;
  for (ui::NumericEdit* result :
       {w.vIPI_Entrada, w.vSubstituicao, w.vPIS_Entrada, w.vCofins_Entrada, w.vFrete, w.vICMS_Entrada,
        w.eValorFabrica, w.vIPI_Saida, w.vICMS_Saida, w.vPIS_Saida, w.vCofins_Saida, w.vIRPJ, w.vCSLL,
        w.vPrevidencia, w.vDespesas, w.eCusto, w.eFilial, w.eLucro, w.eDifBalcao1, w.eDifBalcao2})
    result->setNotCalculated();
  // An earlier run may have left the margin red or blue.
  w.eLucro->setFontColor(ui::colors::Black);
  w.Label8->setCaption(kLinePrefix + reason);
}

void MarcarDerivadosSemCalculo(workspace::TFormPrincipal& w) {
  for (ui::NumericEdit* price : {w.VlCalculado1, w.VlCalculado3, w.VlCalculado4, w.VlBalcao5, w.VlBalcao6})
    price->setNotCalculated();
}

void CalculoFeito(workspace::TFormPrincipal& w) {
  w.CalculoImpossivel.clear();
  // Label8 is emptied only when it holds a failure line; another text there stays.
  if (w.Label8->caption().starts_with(kLinePrefix)) w.Label8->setCaption("");
}

}  // namespace pricing
