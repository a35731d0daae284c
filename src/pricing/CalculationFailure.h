#pragma once
// A calculation that cannot be made: a 30-day price of zero or below, a
// division by zero, a result that is not a finite number. Such a run leaves
// no figure of an earlier run on the window: every result of the sheet
// shows ui::NumericEdit::kNotCalculated, TFormPrincipal::CalculoImpossivel
// says why (naming the field) and Label8 shows it, and the save run refuses
// to save until a run succeeds again.
#include <stdexcept>
#include <string>

namespace workspace {
class TFormPrincipal;
}
namespace ui {
class NotCalculable;
}

namespace pricing {

// Raised inside a run when its inputs cannot give a calculation; what() is
// the reason a person reads ("o campo \"30 dias\" deve ser maior que zero").
class CalculationImpossible : public std::domain_error {
 public:
  explicit CalculationImpossible(const std::string& reason) : std::domain_error(reason) {}
};

// The reason for a price field (by control name) at zero or below.
std::string PriceNotPositive(const std::string& controlName);
// The reason for a field (by control name) whose value would not be finite.
std::string ValueNotFinite(const std::string& controlName);
// The reason for a field (by control name) whose value would not fit it.
std::string ValueTooLarge(const std::string& controlName);
// The reason a calculation step gave for a field it could not write.
std::string ReasonOf(const ui::NotCalculable& e);

// Throws CalculationImpossible unless the 30-day price is above 0.
void RequirePositivePrice(workspace::TFormPrincipal& w);

// Every result of the sheet (entry and sale amounts, factory value, cost,
// branch value, margin, counter margins) shows kNotCalculated; the window
// keeps the reason and shows "Cálculo impossível: " + reason in Label8.
void MarcarSemCalculo(workspace::TFormPrincipal& w, const std::string& reason);
// The five prices derived from the 30-day price show kNotCalculated.
void MarcarDerivadosSemCalculo(workspace::TFormPrincipal& w);
// A run made: the reason and its line in Label8 go.
void CalculoFeito(workspace::TFormPrincipal& w);

}  // namespace pricing
