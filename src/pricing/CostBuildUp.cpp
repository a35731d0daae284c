/*
 * Works out a product's cost, branch value and margin step by step, with the window's fields as
 * both input and output. The steps hand results on through those fields, so their order matters:
 * entry IPI and substitution come before the entry PIS, Cofins, freight and ICMS that read them,
 * and AplicarCat has to scale the sale amounts before CalcularCusto and CalcularFilial add them
 * up. CalcularLucro comes after the cost. Store differences come from costTraitsOf, and a rate the
 * user typed is applied after the rules of its step.
 */
#include "pricing/CostBuildUp.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "pricing/Arithmetic.h"
#include "pricing/CostStoreTraits.h"
#include "stores/ProductFamily.h"
#include "ui/Rounding.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// A typed value wins over the rules of its step once the user left the
// field with another value than the one it had on entry.
void applyTypedValue(const workspace::ValorDigitado& pair, ui::NumericEdit* field) {
  // Equal values mean nothing was changed, so the rate set by the rules stays: 10 on entry and 12
  // on leaving writes 12, while 10 and 10 writes nothing.
  if (pair.AoSair != pair.AoEntrar) writeField(field, pair.AoSair);
}

}  // namespace

void TravarCampo(ui::Control& fieldName) {
  fieldName.setReadOnly(true);
  fieldName.setColor(ui::colors::ReadOnlyGrey);
  fieldName.setTabStop(false);
}

namespace {

// The output cost and the margin are results: read-only and grey, but the
// clerk still reaches them with Tab (the tab stop stays as the window or the
// product load set it).
void lockResult(ui::Control& field) {
  field.setReadOnly(true);
  field.setColor(ui::colors::ReadOnlyGrey);
}

}  // namespace

void LiberarCampo(ui::Control& fieldName) {
  fieldName.setReadOnly(false);
  fieldName.setColor(ui::colors::White);
  fieldName.setTabStop(true);
}

// The field is released and the amount zeroed first, so that a lock or an amount left by an
// earlier product does not survive when this one has neither.
void CalcularIpiEntrada(RunContext& r) {
  auto& w = r.w;
  const auto& p = r.product;
  LiberarCampo(*w.eIPI_Entrada);
  writeField(w.vIPI_Entrada, 0);
  if (p.ProdutoBikeUsada ||
      (p.ProdutoGraxaOleo && costTraitsOf(r.store).greaseWithoutEntryIpi)) {
    TravarCampo(*w.eIPI_Entrada);
    writeField(w.eIPI_Entrada, 0);
  }
  // Comes after the zero above, so a typed rate counts even where the field has just been locked.
  applyTypedValue(r.typed.IPI_Input, w.eIPI_Entrada);
  if (w.eIPI_Entrada->value() > 0)
    writeField(w.vIPI_Entrada, percentOf(w.eIPI_Entrada->value(), w.eNF->value()));
}

void CalcularSubstituicao(RunContext& r) {
  auto& w = r.w;
  const auto& p = r.product;
  if (p.ProdutoBikeUsada) writeField(w.eSubstituicao, 0);
  // Electric bicycles keep their substitution rate in these stores.
  if (costTraitsOf(r.store).bicycleWithoutSt && r.captionHas("BICICLETA") && !p.ProdutoBikeEletrica)
    writeField(w.eSubstituicao, 0);
  applyTypedValue(r.typed.Substituicao, w.eSubstituicao);
  if (w.eSubstituicao->value() > 0)
    writeField(w.vSubstituicao, percentOf(w.eSubstituicao->value(), w.eNF->value()));
  else
    writeField(w.vSubstituicao, 0);
}

void CalcularPisCofinsEntrada(RunContext& r) {
  auto& w = r.w;
  writeField(w.vPIS_Entrada, 0);
  writeField(w.vCofins_Entrada, 0);
  if (r.product.ProdutoBikeUsada) {
    writeField(w.ePIS_Entrada, 0);
    writeField(w.eCofins_Entrada, 0);
  }
  // Both contributions are charged on the invoice value plus entry IPI and substitution, so those
  // two amounts must already be current. With 100 + 10 + 5 the base is 115, and a rate of 2 gives
  // 2.30.
  const double base = w.eNF->value() + w.vIPI_Entrada->value() + w.vSubstituicao->value();
  if (w.ePIS_Entrada->value() > 0) writeField(w.vPIS_Entrada, percentOf(w.ePIS_Entrada->value(), base));
  if (w.eCofins_Entrada->value() > 0)
    writeField(w.vCofins_Entrada, percentOf(w.eCofins_Entrada->value(), base));
}

void CalcularFrete(RunContext& r) {
  auto& w = r.w;
  if (r.product.ProdutoBikeUsada) writeField(w.eFrete, 0);
  // Freight goes on the order value, not the invoice value.
  const double base = w.ePedido->value() + w.vSubstituicao->value() + w.vIPI_Entrada->value();
  // An exception here sets the freight to 0 and the run goes on; the other steps let theirs
  // through to the caller.
  try {
    writeField(w.vFrete, percentOf(w.eFrete->value(), base));
  } catch (const std::exception&) {
    writeField(w.vFrete, 0);
  }
}

void CalcularIcmsEntrada(RunContext& r) {
  auto& w = r.w;
  const auto& p = r.product;
  writeField(w.vICMS_Entrada, 0);
  // Only a rate above 0 is replaced by 3.5; a product loaded with 0 keeps 0.
  if (costTraitsOf(r.store).creditRateOutsideM && !r.lineIs("M") && !p.ProdutoGraxaOleo && w.eICMS_Entrada->value() > 0)
    writeField(w.eICMS_Entrada, 3.5);
  if (costTraitsOf(r.store).greaseWithoutEntryIcms && p.ProdutoGraxaOleo) writeField(w.eICMS_Entrada, 0);
  // Reads the substitution rate, typed value included, so CalcularSubstituicao must have run
  // before. Any rate other than 0 there removes the ICMS rate here, unless the user typed one.
  if (p.ProdutoBikeUsada || w.eSubstituicao->value() != 0) writeField(w.eICMS_Entrada, 0);
  applyTypedValue(r.typed.ICMS_Input, w.eICMS_Entrada);
  if (w.eICMS_Entrada->value() > 0)
    writeField(w.vICMS_Entrada,
               percentOf(w.eICMS_Entrada->value(), w.eNF->value() + w.vIPI_Entrada->value()));
}

void CalcularCat(RunContext& r) {
  auto& w = r.w;
  TravarCampo(*w.eCAT);
  // At 100 AplicarCat changes nothing, which is the result for stores without catOfOrder.
  writeField(w.eCAT, 100);
  if (costTraitsOf(r.store).catOfOrder) {
    writeField(w.eCAT, 50);
    if (w.ePedido->value() != w.eNF->value()) {
      // Invoice 50 and price 100 give 50 x 1.4 / 100 x 100 = 70. With a price of 60 the result is
      // about 116.67 and is cut to 100 below, so that AplicarCat never raises an amount. A price
      // of 0 throws DivisionByZero.
      writeField(w.eCAT, divide(w.eNF->value() * 1.4, w.VlCalculado2->value()) * 100);
      if (w.eCAT->value() > 100) writeField(w.eCAT, 100);
    }
  }
}

void CalcularIpiSaida(RunContext& r) {
  auto& w = r.w;
  TravarCampo(*w.eIPI_Saida);
  writeField(w.eIPI_Saida, 0);
  writeField(w.vIPI_Saida, 0);
  if (costTraitsOf(r.store).halfOutputIpiForImported && r.product.Origem == 1) {
    // The unrounded half rate is used for the amount, not the field's text.
    const double rate = r.product.Ipi_Saida / 2;
    writeField(w.eIPI_Saida, rate);
    if (rate > 0) {
      writeField(w.vIPI_Saida, percentOf(rate, w.VlCalculado2->value()));
      // The entry IPI is deducted from the output IPI: price 200 at rate 5 gives 10, less 4 paid
      // on entry leaves 6. The result can be negative, and AplicarCat then leaves it unscaled.
      writeField(w.vIPI_Saida, w.vIPI_Saida->value() - w.vIPI_Entrada->value());
    }
  }
}

namespace {

struct ExpenseRate {
  double normal, reduced, innerTube;
};

// Expense percentage of the window's run by code family, in the families'
// order (ordinary, 50 000 ... 90 000).
constexpr ExpenseRate kExpenseRates[] = {
    {17, 15, 15}, {13, 10, 10}, {14, 12, 12}, {15, 13, 13}, {15, 13, 13}, {17, 15, 14},
};
// Shared by the window's run and DespesaTabela.
constexpr double kUsedBicycleExpense = 10;

}  // namespace

void CalcularDespesas(RunContext& r) {
  auto& w = r.w;
  const auto& p = r.product;
  TravarCampo(*w.eDespesas);
  writeField(w.vDespesas, 0);
  const bool reduced = p.ProdutoPneu || r.captionStartsWith("OLEO") || r.captionStartsWith("BICICLETA");
  // A code of no family, or above the last rated code, keeps the percentage
  // loaded with the product.
  const std::optional<stores::Family> family = stores::familyOf(r.code);
  if (family && r.code <= stores::kLastRatedCode) {
    // The family's enum value is the row index, so the rows must stay in the enum's order.
    const ExpenseRate& row = kExpenseRates[static_cast<std::size_t>(*family)];
    double rate = reduced ? row.reduced : row.normal;
    // The used bicycle rate replaces the reduced one in the ordinary family only; the inner tube
    // rate on the next line wins over both.
    if (*family == stores::Family::Ordinary && p.ProdutoBikeUsada) rate = kUsedBicycleExpense;
    if (p.ProdutoCamara) rate = row.innerTube;
    writeField(w.eDespesas, rate);
  }
  if (w.eDespesas->value() > 0)
    writeField(w.vDespesas, percentOf(w.eDespesas->value(), w.VlCalculado2->value()));
}

// Scales the amounts in place, so a second call without recalculating them would reduce them
// twice. A CAT of 50 turns an amount of 12 into 6.
void AplicarCat(RunContext& r) {
  auto& w = r.w;
  if (!(w.eCAT->value() < 100)) return;
  const double factor = w.eCAT->value() / 100;
  for (ui::NumericEdit* amount : {w.vIPI_Saida, w.vPIS_Saida, w.vCofins_Saida, w.vCSLL, w.vIRPJ, w.vPrevidencia})
    if (amount->value() > 0) writeField(amount, amount->value() * factor);
  // Output ICMS is kept out of the loop because only some stores reduce it.
  if (w.vICMS_Saida->value() > 0 && costTraitsOf(r.store).catReducesOutputIcms)
    writeField(w.vICMS_Saida, w.vICMS_Saida->value() * factor);
}

void CalcularCusto(RunContext& r) {
  auto& w = r.w;
  lockResult(*w.eCusto);
  // The entry amounts are not added here; the goods enter through eValorFabrica alone.
  writeField(w.eCusto, w.eValorFabrica->value() + w.vDespesas->value() + w.vPrevidencia->value() +
                           w.vIRPJ->value() + w.vCSLL->value() + w.vIPI_Saida->value() +
                           w.vICMS_Saida->value() + w.vPIS_Saida->value() + w.vCofins_Saida->value());
}

void CalcularFilial(RunContext& r) {
  auto& w = r.w;
  TravarCampo(*w.eFilial);
  // A local copy, so that leaving ICMS out of the branch value does not change the field the cost
  // is built from. Factory value 100 and sale taxes of 20 give a branch value of 110.
  double icms = w.vICMS_Saida->value();
  if (costTraitsOf(r.store).importedMBranchWithoutIcms && r.lineIs("M") && r.product.Origem == 1) icms = 0;
  // Expenses do not enter the branch value.
  writeField(w.eFilial, w.eValorFabrica->value() +
                            (w.vIPI_Saida->value() + w.vPIS_Saida->value() + w.vCofins_Saida->value() +
                             icms + w.vPrevidencia->value() + w.vCSLL->value() + w.vIRPJ->value()) /
                                2);
}

void CalcularLucro(RunContext& r) {
  auto& w = r.w;
  lockResult(*w.eLucro);
  // Cost 80 at a price of 100 gives a margin of 20. A price of 0 throws DivisionByZero before the
  // field is written.
  writeField(w.eLucro, ui::roundHalfEven2(100 - divide(w.eCusto->value() * 100, w.VlCalculado2->value())));
  const double lucro = w.eLucro->value();
  w.eLucro->setFontColor(lucro < 0 ? ui::colors::Red : lucro > 0 ? ui::colors::Blue : ui::colors::Black);
}

void CalcularLucroBalcao(const ui::NumericEdit& custo, const ui::NumericEdit& counter5,
                         const ui::NumericEdit& counter6, ui::NumericEdit& difCounter1,
                         ui::NumericEdit& difCounter2) {
  // A counter price of zero or below, or a cost not calculated, has no
  // margin to show.
  auto show = [&custo](const ui::NumericEdit& counter, ui::NumericEdit& margin) {
    const double c = counter.value();
    // Plain division is used on purpose in place of divide: a counter price of 0 gives an infinity
    // or NaN, which the test below turns into the not calculated mark without ending the run. Cost
    // 80 and counter price 100 give 20.
    const double m = (1 - custo.value() / c) * 100;
    if (!(c > 0) || counter.notCalculated() || custo.notCalculated() || !std::isfinite(m))
      margin.setNotCalculated();
    else
      writeField(margin, m);
  };
  show(counter5, difCounter1);
  show(counter6, difCounter2);
}

void CalcularLucroBalcao(workspace::TFormPrincipal& w) {
  CalcularLucroBalcao(*w.eCusto, *w.VlBalcao5, *w.VlBalcao6, *w.eDifBalcao1, *w.eDifBalcao2);
}

// Same formula as CalcularLucro, but a price of 0 returns 0 and throws nothing. Price 80 and cost
// 60 give 25.
double CalcularMargem(double preco, double custo) {
  if (preco == 0) return 0;
  return ui::roundHalfEven2(100 - custo * 100 / preco);
}

void HabilitarPrecos(workspace::TFormPrincipal& w) {
  const auto& protectedOnes = w.PromocoesProtegidas;
  // The promotion is matched by its exact text in ePromoNumerica, so this has to be called again
  // whenever that text, the protected list or the permission changes.
  const bool protectedOne =
      std::find(protectedOnes.begin(), protectedOnes.end(), w.ePromoNumerica->text()) != protectedOnes.end();
  const bool enabled = !(protectedOne && !w.PermitePromocoes);
  for (ui::Control* c : std::initializer_list<ui::Control*>{w.VlCalculado1, w.VlCalculado2, w.VlCalculado3,
                                                            w.VlCalculado4, w.VlBalcao5, w.VlBalcao6,
                                                            w.ePromoNumerica, w.ePromoComissao})
    c->setEnabled(enabled);
}

namespace {

// Kept apart from ExpenseRate because the figures differ: the normal rate of the 80 000 family is
// 16 here and 15 in the window's run.
struct TableExpense {
  const char* tabela;
  double normal, reduced;
};

// Expense percentage of a price table; the reduced column is for tyres,
// inner tubes, grease and oil, bicycles and assembly kits.
constexpr TableExpense kTableExpenses[] = {
    {"NORMAL", 17, 15}, {"50000", 13, 10}, {"60000", 14, 12},
    {"70000", 15, 13},  {"80000", 16, 13}, {"90000", 17, 14},
};

// One row per code family, in the families' order, named by its table.
constexpr bool expensesFollowTheFamilies() {
  // Tested first so that the loop cannot index past the shorter table.
  if (std::size(kTableExpenses) != stores::kFamilies.size()) return false;
  for (std::size_t i = 0; i < stores::kFamilies.size(); ++i)
    if (std::string_view(kTableExpenses[i].tabela) != stores::kFamilies[i].table) return false;
  return true;
}
static_assert(expensesFollowTheFamilies(), "the expense table needs one row per code family, in their order");

}  // namespace

// Besides returning the rate it locks eDespesas; the overload below touches no window, and neither
// writes the rate to a field.
double DespesaTabela(workspace::TFormPrincipal& w, const std::string& tabela) {
  TravarCampo(*w.eDespesas);
  return DespesaTabela(tabela, w.produto);
}

double DespesaTabela(const std::string& tabela, const workspace::ProductAttributes& p) {
  const TableExpense* row = nullptr;
  for (const auto& t : kTableExpenses)
    if (tabela == t.tabela) row = &t;
  double percentage = row ? row->normal : 17;
  if (p.ProdutoBikeUsada) percentage = kUsedBicycleExpense;
  // Comes after the used bicycle rate and replaces it when both apply: a used bicycle also flagged
  // ProdutoBicicletaKit gets 15 in table NORMAL, not 10. An unknown table has no reduced rate, so
  // it gives 17, or 10 for a used bicycle.
  if ((p.ProdutoCamara || p.ProdutoPneu || p.ProdutoGraxaOleo || p.ProdutoBicicletaKit) && row)
    percentage = row->reduced;
  return percentage;
}

}  // namespace pricing
