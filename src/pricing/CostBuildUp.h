#pragma once
// The cost build-up: the shared steps every store rule set runs, in the
// order the rule sets call them, and the operations that price the product
// at other prices. Each step reads fields, computes in doubles and writes
// fields; a later step reads the value an earlier one wrote, rounded to its
// field's decimals (ui/Rounding.h).
#include <string>

#include "pricing/RunContext.h"
#include "ui/Controls.h"

namespace workspace {
class TFormPrincipal;
}

namespace pricing {

// Field lock: read-only, light grey background (RGB 221,221,221), no tab
// stop; unlocking makes it editable, white and a tab stop. The value stays.
void TravarCampo(ui::Control& fieldName);
void LiberarCampo(ui::Control& fieldName);

// Entry side.
void CalcularIpiEntrada(RunContext& r);
void CalcularSubstituicao(RunContext& r);
void CalcularPisCofinsEntrada(RunContext& r);
void CalcularFrete(RunContext& r);
void CalcularIcmsEntrada(RunContext& r);
// Sale side, shared by all rule sets.
void CalcularCat(RunContext& r);
void CalcularIpiSaida(RunContext& r);
void CalcularDespesas(RunContext& r);
void AplicarCat(RunContext& r);
void CalcularCusto(RunContext& r);
void CalcularFilial(RunContext& r);
// Throws DivisionByZero when the 30-day price is 0 (eLucro then keeps its
// old value).
void CalcularLucro(RunContext& r);

// The counter margins eDifBalcao1 and eDifBalcao2 over eCusto. A counter
// price of zero or below, or a cost not calculated, shows
// ui::NumericEdit::kNotCalculated.
void CalcularLucroBalcao(workspace::TFormPrincipal& w);
// The same on the five fields given (eCusto, VlBalcao5, VlBalcao6,
// eDifBalcao1, eDifBalcao2).
void CalcularLucroBalcao(const ui::NumericEdit& custo, const ui::NumericEdit& counter5,
                         const ui::NumericEdit& counter6, ui::NumericEdit& difCounter1,
                         ui::NumericEdit& difCounter2);

// Margin of a price over a cost, percent, ties-to-even at two decimals;
// 0 when the price is 0. CalcularMargem(100, 80) == 20.
double CalcularMargem(double preco, double custo);

// Enables the six prices and the two promotion numbers unless the promotion
// number typed is a protected one and the user lacks the right to calculate
// promotions. With no protected list ever read, the prices are enabled.
void HabilitarPrecos(workspace::TFormPrincipal& w);

// Expense percentage of a price table ("NORMAL", "50000" ... "90000"; any
// other name counts as 17, or 10 for a used bicycle). Locks eDespesas.
double DespesaTabela(workspace::TFormPrincipal& w, const std::string& tabela);
// The same percentage for a product of these kinds, without a window (the
// demo set-up prices its rows with it).
double DespesaTabela(const std::string& tabela, const workspace::ProductAttributes& produto);

}  // namespace pricing
