/*
 * Works out the cash, 60-day, 90-day and two counter prices from the 30-day price held in the main
 * window. CalcularPrecosDerivados guards the run and turns a failure into marked fields;
 * DeriveLevels does the arithmetic, first by code family, then by the store's counter rule. The
 * window's fields serve as working memory: a level is written, then read back rounded for the next
 * one, so the order of the writes is part of the result.
 */
#include "pricing/PriceLevels.h"

#include "pricing/CalculationFailure.h"
#include "pricing/CounterRule.h"
#include "pricing/RunContext.h"
#include "stores/ProductFamily.h"
#include "ui/FrontEnd.h"
#include "ui/Rounding.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

struct CounterStep {
  double below;  // applies to prices below this
  double factor;
};

// Scanned from the top, so the limits must rise. A limit itself belongs to the next row: 1 gives
// 1.5, 10 gives 1.2, and 90 matches no row.
constexpr CounterStep kCounterSteps[] = {
    {0, 0},      {1, 2},       {5, 1.5},     {10, 1.3},    {18, 1.2},    {25, 1.13},
    {35, 1.1},   {55, 1.05},   {70, 1.03},   {80, 1.02},   {90, 1.01},
};

void DeriveLevels(workspace::TFormPrincipal& w);

}  // namespace

double factorCounter(double p2) {
  for (const auto& step : kCounterSteps)
    if (p2 < step.below) return step.factor;
  return 1;
}

void CalcularPrecosDerivados(workspace::TFormPrincipal& w) {
  // No level follows from a 30-day price of zero or below: the five show
  // that they are not calculated rather than a price of an earlier run.
  if (!(w.VlCalculado2->value() > 0) || w.VlCalculado2->notCalculated()) {
    MarcarDerivadosSemCalculo(w);
    // A reason already held in CalculoImpossivel is kept, not overwritten by this one.
    if (w.CalculoImpossivel.empty()) MarcarSemCalculo(w, PriceNotPositive(w.VlCalculado2->name()));
    return;
  }
  try {
    DeriveLevels(w);
  } catch (const ui::NotCalculable& e) {
    // The failure may come after some levels were written, so all five are marked.
    MarcarDerivadosSemCalculo(w);
    MarcarSemCalculo(w, ReasonOf(e));
  }
}

namespace {

void DeriveLevels(workspace::TFormPrincipal& w) {
  const RunContext r = contextOf(w);
  const auto& s = workspace::state();
  auto P2 = [&w] { return w.VlCalculado2->value(); };  // read again at every use
  ui::NumericEdit *P1 = w.VlCalculado1, *P3 = w.VlCalculado3, *P4 = w.VlCalculado4, *B5 = w.VlBalcao5,
                  *B6 = w.VlBalcao6;

  using stores::Family;
  if (stores::isOrdinary(r.code)) {
    writeField(P1, P2() - P2() * 4.5 / 100);
    writeField(P3, P2() + P2() * 2.5 / 100);
    writeField(P4, P2() + P2() * 5 / 100);
  }
  if ((stores::inFamily(r.code, Family::T50000) || stores::inFamily(r.code, Family::T60000)) &&
      w.ePromoNumerica->intValue() == 132) {
    // The return also skips the counter rules below, so no store rule changes these equal prices.
    for (ui::NumericEdit* price : {P1, P3, P4, B5, B6}) writeField(price, P2());
    return;
  }
  if (stores::inFamily(r.code, Family::T50000)) {
    writeField(P1, P2() * 0.97);
    writeField(P3, P2() / 0.985);
    writeField(P4, P3->value() / 0.985);
  }
  if (stores::inFamily(r.code, Family::T60000)) {
    writeField(P1, P2() - P2() * 0.01);
    writeField(P3, P2() + P2() * 0.01);
    // Builds on the rounded 60-day price, so P3 must be written first: 100 gives 101, then 102.01.
    writeField(P4, P3->value() + P3->value() * 0.01);
  }
  if (stores::inFamily(r.code, Family::T70000)) {
    const double price1 = r.product.Preco1_NR;
    const double reference = ui::roundHalfEvenWhole(price1 - price1 * 0.06);
    // Whole numbers are compared: with Preco1_NR 100 the reference is 94, so 94.30 passes and 96
    // asks.
    if (!s.SemConfirmacao && ui::roundHalfEvenWhole(P2()) != reference) {
      if (ui::dialogs().confirm("Valor fora da regra, deseja continuar?")) {
        writeField(P1, P2() - P2() * 0.01);
      } else {
        writeField(P1, price1 - price1 * 0.07);
        // P3 and P4 below read this replaced price: with Preco1_NR 100, P1 becomes 93 and the
        // 30-day price 93.93.
        writeField(w.VlCalculado2, P1->value() * 1.01);
      }
    }
    if (s.SemConfirmacao) writeField(P1, P2() - P2() * 0.01);
    writeField(P3, P2() * 1.01);
    writeField(P4, P3->value() * 1.01);
    if (r.captionHas("VIPAL"))
      for (ui::NumericEdit* price : {P1, P3, P4}) writeField(price, P2());
  }
  // Has no upper limit, unlike the inFamily tests: each code from the first of this family on is
  // taken.
  if (r.code >= stores::firstCode(Family::T80000)) {
    for (ui::NumericEdit* price : {P1, P3, P4}) writeField(price, P2() - P2() * 0.03);
    if (r.captionHas("VIPAL"))
      for (ui::NumericEdit* price : {P1, P3, P4}) writeField(price, P2());
  }

  // The level 4 result is written first as the default; the other two rules overwrite both fields.
  // By factor, a 30-day price of 20 gives 20 * 1.13 = 22.60 in B5.
  writeField(B5, P4->value());
  writeField(B6, B5->value() * kCounterMarkupOfLevel4);
  switch (counterRuleOf(r.store)) {
    case CounterRule::FromLevel4:
      break;
    case CounterRule::ByFactor:
      writeField(B5, P2() * factorCounter(P2()));
      writeField(B6, B5->value() * kCounterMarkupOfFactor);
      break;
    case CounterRule::FromLevels3And4:
      writeField(B5, P3->value());
      writeField(B6, P4->value());
      break;
  }

  if (stores::inFamily(r.code, Family::T70000)) {
    w.VlCalculado1->setFocus();
    w.VlCalculado1->selectAll();
  }
}

}  // namespace

}  // namespace pricing
