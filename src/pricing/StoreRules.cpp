/*
 * Runs the price calculation of the store chosen in the main window. CalcularPrecos looks up the
 * store's RuleSet in a constant table, and run works through the shared cost steps and the store's
 * own tax steps in one fixed order. The steps pass no results to each other directly: each writes
 * window fields, and later ones read those back rounded. A rule set therefore only chooses rates,
 * locks, bases and credits, while the order stays the same for all stores. Errors end in
 * CalcularPrecos, which marks the results as not calculated.
 */
#include "pricing/StoreRules.h"

#include "pricing/Arithmetic.h"
#include "pricing/CalculationFailure.h"
#include "pricing/CostBuildUp.h"
#include "pricing/RunContext.h"
#include "stores/StoreRegistry.h"
#include "ui/FrontEnd.h"
#include "ui/Rounding.h"
#include "workspace/TFormPrincipal.h"

namespace pricing {

namespace {

// ---------------------------------------------------------------------------
// Factory value: sums of the fields read back, into eValorFabrica.

enum class FactoryValue { Bravon, Estroval, WithIcmsCredit };

// Adds up the entry amounts as the fields show them, so the total agrees with the rounded figures
// on screen. The steps that fill those fields must have run before.
void valueFactory(RunContext& r, FactoryValue kind) {
  auto& w = r.w;
  const auto& p = r.product;
  const double pedido = w.ePedido->value(), ipi = w.vIPI_Entrada->value(), icms = w.vICMS_Entrada->value(),
               pis = w.vPIS_Entrada->value(), cofins = w.vCofins_Entrada->value(),
               st = w.vSubstituicao->value(), freight = w.vFrete->value();
  switch (kind) {
    case FactoryValue::Bravon:
      // Written without the ICMS first, because the credit below is added to the value read back
      // from this field.
      writeField(w.eValorFabrica, pedido + ipi + pis + cofins + st + freight);
      // The ICMS credit is added to the stored (rounded) value, except for
      // motorcycle tyres, tubes and lubricants.
      if (!(r.lineIs("M") && (p.ProdutoPneuCamara || p.ProdutoGraxaOleo)))
        writeField(w.eValorFabrica, w.eValorFabrica->value() + icms);
      break;
    case FactoryValue::Estroval:
      // PIS and Cofins count only for Origem 1; for any other origin they are left out of the sum.
      if (p.Origem == 1)
        writeField(w.eValorFabrica, pedido + ipi + icms + pis + cofins + st + freight);
      else
        writeField(w.eValorFabrica, pedido + ipi + icms + st + freight);
      break;
    case FactoryValue::WithIcmsCredit:
      writeField(w.eValorFabrica, pedido + ipi + icms + st + freight);
      break;
  }
}

// ---------------------------------------------------------------------------
// ICMS: vICMS_Saida := 0; the store's rate; then, when the rate
// read back is above 0, the rate on the base, less the entry credit where
// the store deducts it.

bool usedOrSt(const RunContext& r) { return r.product.ProdutoBikeUsada || r.w.eSubstituicao->value() != 0; }

// The tests run from general to special and the last match wins, so the order matters. A line "M"
// product with "TINTA" in its caption first gets 8 and then 0; CST "60", a used bicycle or a
// nonzero ST clears whatever rate was chosen before.
double icmsBravon(const RunContext& r) {
  const auto& p = r.product;
  const bool m = r.lineIs("M");
  double rate = r.w.eICMS_Saida->value();
  if (!m && !p.ProdutoGraxaOleo) rate = 6.1;
  if (m && !p.ProdutoPneuCamara && !p.ProdutoGraxaOleo) rate = 8;
  if (m && p.ProdutoPneuCamara) rate = 0;
  if (r.lineIs("O") && p.ProdutoPneuCamara) rate = 0;
  if (p.ProdutoGraxaOleo) rate = 0;
  if (m && (r.captionHas("TINTA") || p.ProdutoGraxaOleo || p.ProdutoPneuCamara)) rate = 0;
  if (p.CST_ICMS == "60") rate = 0;
  if (usedOrSt(r)) rate = 0;
  return rate;
}
double icmsKeldanor(const RunContext& r) { return usedOrSt(r) ? 0 : 9; }
// Line "M" gets a rate only with Origem 1; with another origin it stays at 0. Outside "M", only
// lubricants stay at 0.
double icmsEstroval(const RunContext& r) {
  const auto& p = r.product;
  double rate = 0;
  if (!r.lineIs("M") && !p.ProdutoGraxaOleo) rate = 4;
  if (r.lineIs("M") && p.Origem == 1) rate = 18.91;
  if (usedOrSt(r)) rate = 0;
  return rate;
}
double icmsRdEstrova(const RunContext& r) { return usedOrSt(r) ? 0 : 10.7; }
double icmsOstrela(const RunContext& r) { return usedOrSt(r) ? 0 : 7.3; }
double icmsArvel(const RunContext& r) {
  double rate = 19;
  if (r.product.CST_ICMS == "60") rate = 0;
  if (usedOrSt(r)) rate = 0;
  return rate;
}
double icmsZero(const RunContext&) { return 0; }
// Only a positive ST zeroes the rate here; a negative one does not.
double icmsRdRate(const RunContext& r, double rate) {
  // The conditional covers the whole "or" test, so either a used bicycle or a positive ST gives 0.
  return r.product.ProdutoBikeUsada || r.w.eSubstituicao->value() > 0 ? 0 : rate;
}
double icmsRd(const RunContext& r) { return icmsRdRate(r, 10.7); }
double icmsRdp1(const RunContext& r) { return icmsRdRate(r, 9.5); }

enum class IcmsBase { Price, CatShareOfPrice };

// What differs between stores in the ICMS step: the function that picks the rate, whether the rate
// field is locked, the base, and whether the entry credit is taken off.
struct IcmsRule {
  double (*rate)(const RunContext&);
  bool locked;
  IcmsBase base;
  bool deductsCredit;
};

// With a rate of 8, a price of 200 and an entry credit of 10, a deducting store gets 16 - 10 = 6.
// A credit larger than the tax gives a negative amount, which is kept.
void icms(RunContext& r, const IcmsRule& rule) {
  auto& w = r.w;
  // Cleared first, so that the early return below leaves 0 and not the amount of an earlier run.
  writeField(w.vICMS_Saida, 0);
  writeField(w.eICMS_Saida, rule.rate(r));
  if (rule.locked) TravarCampo(*w.eICMS_Saida);
  // The rate is taken from the field, not from the rule, so the amount matches the rounded rate
  // shown.
  const double rate = w.eICMS_Saida->value();
  // Without a rate the credit is not deducted either: the amount stays 0 instead of turning
  // negative.
  if (!(rate > 0)) return;
  const double price = w.VlCalculado2->value();
  // For CatShareOfPrice the base is the eCAT percentage of the price: eCAT 50 on a price of 200
  // gives a base of 100.
  const double base = rule.base == IcmsBase::Price ? price : percentOf(w.eCAT->value(), price);
  const double credit = rule.deductsCredit ? w.vICMS_Entrada->value() : 0;
  writeField(w.vICMS_Saida, percentOf(rate, base) - credit);
}

// ---------------------------------------------------------------------------
// PIS and Cofins: the store's rates, set as a pair (or left as
// loaded); then each rate above 0 on the price, less its entry credit.

void setPisCofins(RunContext& r, double pis, double cofins) {
  writeField(r.w.ePIS_Saida, pis);
  writeField(r.w.eCofins_Saida, cofins);
}
void lockPisCofins(RunContext& r) {
  TravarCampo(*r.w.ePIS_Saida);
  TravarCampo(*r.w.eCofins_Saida);
}

// Shared by BRAVON and ARVEL. Any one of the three product flags is enough to zero both rates.
void pisCofinsBravonArvel(RunContext& r) {
  const auto& p = r.product;
  lockPisCofins(r);
  if (p.ProdutoPneuCamara || p.ProdutoGraxaOleo || p.ProdutoBikeUsada)
    setPisCofins(r, 0, 0);
  else
    setPisCofins(r, 0.65, 3);
}
// Starts from the full rates and lets each exemption overwrite them, so the exemptions must come
// after the first setPisCofins.
void pisCofinsEstroval(RunContext& r) {
  const auto& p = r.product;
  lockPisCofins(r);
  setPisCofins(r, 1.65, 7.6);
  // A tyre or tube product whose caption has "BICICLETA" keeps the full rates outside line "M";
  // within "M" the caption makes no difference.
  const bool bicycleOutsideM = !r.lineIs("M") && r.captionHas("BICICLETA");
  if (p.ProdutoPneuCamara && !bicycleOutsideM) setPisCofins(r, 0, 0);
  if (p.ProdutoGraxaOleo) setPisCofins(r, 0, 0);
  if (p.ProdutoBikeUsada) setPisCofins(r, 0, 0);
}
// The product's own rates, as loaded, unless the rule zeroes them.
void pisCofinsOwnRates(RunContext& r) {
  const auto& p = r.product;
  lockPisCofins(r);
  if ((r.lineIs("M") && p.ProdutoPneuCamara) || p.ProdutoGraxaOleo || p.ProdutoBikeUsada) setPisCofins(r, 0, 0);
}
// A product with exactly one of the two kinds, no "BICICLETA" in the
// caption, CST ICMS other than "00" and not used keeps its loaded rates, and
// the fields stay editable.
void pisCofinsOstrela(RunContext& r) {
  // The tests are not exclusive. Both flags clear or both set zero the rates at once; a single
  // flag leaves the result to the caption, CST and used tests that follow.
  const auto& p = r.product;
  if (!p.ProdutoPneuCamara && !p.ProdutoGraxaOleo) {
    lockPisCofins(r);
    setPisCofins(r, 0, 0);
  }
  if (p.ProdutoPneuCamara && p.ProdutoGraxaOleo) {
    lockPisCofins(r);
    setPisCofins(r, 0, 0);
  }
  if (r.captionHas("BICICLETA")) {
    lockPisCofins(r);
    setPisCofins(r, 0, 0);
  }
  if (p.CST_ICMS == "00") setPisCofins(r, 0, 0);
  if (p.ProdutoBikeUsada) setPisCofins(r, 0, 0);
}
void pisCofinsZero(RunContext& r) {
  lockPisCofins(r);
  setPisCofins(r, 0, 0);
}

// Clears both amounts, lets the store's function settle the rates, then computes from the rates
// read back. A Cofins rate of 3 on a price of 200 with an entry credit of 2 gives 6 - 2 = 4; a
// rate of 0 leaves the amount at 0 and ignores the credit.
void pisCofins(RunContext& r, void (*rates)(RunContext&)) {
  auto& w = r.w;
  writeField(w.vPIS_Saida, 0);
  writeField(w.vCofins_Saida, 0);
  rates(r);
  const double price = w.VlCalculado2->value();
  if (w.ePIS_Saida->value() > 0)
    writeField(w.vPIS_Saida, percentOf(w.ePIS_Saida->value(), price) - w.vPIS_Entrada->value());
  if (w.eCofins_Saida->value() > 0)
    writeField(w.vCofins_Saida, percentOf(w.eCofins_Saida->value(), price) - w.vCofins_Entrada->value());
}

// ---------------------------------------------------------------------------
// IRPJ, CSLL and Previdência: a rate on the price,
// no credit deducted; 0 for a used bicycle.

// Condition A: the products on which the profit taxes are set.
bool conditionA(const RunContext& r) {
  // Outside "M" only the lubricant flag excludes a product, so a tyre there still qualifies.
  // Within "M" the two flags must be equal: neither set or both set qualifies, just one does not.
  const auto& p = r.product;
  const bool m = r.lineIs("M");
  return (!m && !p.ProdutoGraxaOleo) || (m && !p.ProdutoPneuCamara && !p.ProdutoGraxaOleo) ||
         (m && p.ProdutoPneuCamara && p.ProdutoGraxaOleo);
}

// One profit tax or Previdência rate: when it is set, and its value for CST "00" and for the
// others. The helpers below fill both values alike unless two are given.
struct RateRule {
  enum class When { Always, UnderConditionA } when;
  double rate;
  double rateCst00;  // the rate when CST_ICMS is "00"
};
constexpr RateRule always(double rate) { return {RateRule::When::Always, rate, rate}; }
constexpr RateRule always(double rate, double rateCst00) { return {RateRule::When::Always, rate, rateCst00}; }
constexpr RateRule underA(double rate) { return {RateRule::When::UnderConditionA, rate, rate}; }

// Sets the rate field by the rule (locked), zeroes it for a used bicycle and
// writes its amount on the price.
void rateOnPrice(RunContext& r, const RateRule& rule, ui::NumericEdit* rateField, ui::NumericEdit* amount) {
  writeField(amount, 0);
  // When the rule does not apply, the field keeps the rate it holds and is not locked, and that
  // rate still produces an amount below.
  if (rule.when == RateRule::When::Always || conditionA(r)) {
    writeField(rateField, r.product.CST_ICMS == "00" ? rule.rateCst00 : rule.rate);
    TravarCampo(*rateField);
  }
  // Comes after the rule so that a used bicycle ends at 0 even where a rate was just set.
  if (r.product.ProdutoBikeUsada) writeField(rateField, 0);
  if (rateField->value() > 0) writeField(amount, percentOf(rateField->value(), r.w.VlCalculado2->value()));
}

// ---------------------------------------------------------------------------
// The ten rule sets.

struct RuleSet {
  // Returned by ruleSetNameOf as a plain pointer; the literals in the constant rows live as long
  // as the program.
  const char* name;
  FactoryValue valueFactory;
  IcmsRule icms;
  void (*pisCofinsRates)(RunContext&);
  RateRule irpj, csll, previdencia;
};

constexpr RuleSet kBravon{"CalcularBravon",       FactoryValue::Bravon,
                          {icmsBravon, true, IcmsBase::Price, true},
                          pisCofinsBravonArvel,   underA(1.8), underA(1.2), always(1.02)};
// ICMS is the only sale-side tax here that can be above 0, and its field is left unlocked so the
// user can reach it.
constexpr RuleSet kKeldanor{"CalcularKeldanor",   FactoryValue::WithIcmsCredit,
                            {icmsKeldanor, false, IcmsBase::Price, false},
                            pisCofinsZero,        always(0), always(0), always(0)};
constexpr RuleSet kEstroval{"CalcularEstroval",   FactoryValue::Estroval,
                            {icmsEstroval, true, IcmsBase::Price, false},
                            pisCofinsEstroval,    underA(1.3), underA(1.03), always(1.02)};
constexpr RuleSet kRdEstrova{"CalcularRdEstrova", FactoryValue::WithIcmsCredit,
                             {icmsRdEstrova, true, IcmsBase::Price, false},
                             pisCofinsZero,       always(0), always(0), always(0)};
constexpr RuleSet kDunavera{"CalcularDunavera",   FactoryValue::WithIcmsCredit,
                            {icmsZero, true, IcmsBase::Price, false},
                            pisCofinsOwnRates,    underA(1.8), underA(1.2), always(1.02)};
// The only rule set with the CAT share as ICMS base and with rates that depend on CST "00".
constexpr RuleSet kArvel{"CalcularArvel",         FactoryValue::WithIcmsCredit,
                         {icmsArvel, true, IcmsBase::CatShareOfPrice, true},
                         pisCofinsBravonArvel,    always(0.5, 0.54), always(0.5, 0.54), always(4.1, 4.6)};
// Serves both TABRELIO and VANTORIL, so a change here changes the prices of both stores.
constexpr RuleSet kTabrelio{"CalcularTabrelio",   FactoryValue::WithIcmsCredit,
                            {icmsZero, true, IcmsBase::Price, false},
                            pisCofinsOwnRates,    underA(1.8), underA(1.2), always(1.02)};
constexpr RuleSet kRd{"CalcularRd",               FactoryValue::WithIcmsCredit,
                      {icmsRd, true, IcmsBase::Price, false},
                      pisCofinsZero,              always(0), always(0), always(0)};
// RDP-1 runs CalcularRd with its own ICMS rate.
constexpr RuleSet kRdp1{"CalcularRd",             FactoryValue::WithIcmsCredit,
                        {icmsRdp1, true, IcmsBase::Price, false},
                        pisCofinsZero,            always(0), always(0), always(0)};
constexpr RuleSet kOstrela{"CalcularOstrela",     FactoryValue::WithIcmsCredit,
                           {icmsOstrela, true, IcmsBase::Price, false},
                           pisCofinsOstrela,      always(0), always(0), always(0)};

// Ties a store code to its rule set. Several codes may point to the same set, but a code may
// appear only once.
struct StoreRules {
  std::string_view store;
  const RuleSet* rules;
};

// In the order the run compares the store codes.
constexpr StoreRules kStoreRuleSets[] = {
    {"BRAVON", &kBravon},     {"KELDANOR", &kKeldanor}, {"ESTROVAL", &kEstroval}, {"RD-ESTROVA", &kRdEstrova},
    {"DUNAVERA", &kDunavera}, {"ARVEL", &kArvel},       {"TABRELIO", &kTabrelio}, {"VANTORIL", &kTabrelio},
    {"RDP-1", &kRdp1},        {"RDQ-1", &kRd},          {"RD-QUIRO", &kRd},       {"ROLDAMIR", &kRd},
    {"OSTRELA", &kOstrela},
};

// Evaluated at compile time, so a store added to the registry without a row here stops the build
// instead of failing when a price is calculated.
constexpr bool everyStoreHasItsRuleSet() {
  for (const stores::Store& store : stores::kStores) {
    int rows = 0;
    for (const auto& s : kStoreRuleSets)
      if (s.store == store.code) ++rows;
    if (rows != 1) return false;
  }
  // Each registry store has one row by now, so equal sizes mean that no row is left over for a
  // code the registry does not know.
  return std::size(kStoreRuleSets) == stores::kStores.size();
}
static_assert(everyStoreHasItsRuleSet(), "each store of the registry needs exactly one rule set row");

// Exact comparison with no trimming or change of case; an unmatched text gives nullptr, which both
// callers test.
const RuleSet* findRuleSet(std::string_view store) {
  for (const auto& s : kStoreRuleSets)
    if (store == s.store) return s.rules;
  return nullptr;
}

// The entry steps come first because valueFactory, icms and pisCofins read the entry amounts from
// their fields. Moving a step would let a later one read the value of an earlier run without any
// error.
void run(const RuleSet& rules, RunContext& r) {
  CalcularIpiEntrada(r);
  CalcularSubstituicao(r);
  CalcularPisCofinsEntrada(r);
  CalcularFrete(r);
  CalcularIcmsEntrada(r);
  valueFactory(r, rules.valueFactory);
  CalcularCat(r);
  CalcularIpiSaida(r);
  icms(r, rules.icms);
  pisCofins(r, rules.pisCofinsRates);
  rateOnPrice(r, rules.irpj, r.w.eIRPJ, r.w.vIRPJ);
  rateOnPrice(r, rules.csll, r.w.eCSLL, r.w.vCSLL);
  CalcularDespesas(r);
  // Runs after CalcularDespesas, apart from the other two rateOnPrice calls; keep that place when
  // adding a tax.
  rateOnPrice(r, rules.previdencia, r.w.ePREVIDENCIA, r.w.vPrevidencia);
  AplicarCat(r);
  CalcularCusto(r);
  CalcularFilial(r);
  CalcularLucro(r);
}

}  // namespace

const char* ruleSetNameOf(std::string_view store) {
  const RuleSet* rules = findRuleSet(store);
  return rules ? rules->name : nullptr;
}

// Two layers of handlers: the inner one turns a failed run into marked fields with a reason, the
// outer one keeps anything else, such as a failure while marking, from reaching the event handlers
// that call this.
void CalcularPrecos(workspace::TFormPrincipal& w) {
  try {
    // Leaves the fields as they are: without a code this counts as nothing to do, not as a failed
    // calculation.
    if (w.CodeTyped() <= 0) return;
    if (const RuleSet* rules = findRuleSet(w.eLojas->text())) {
      RunContext r = contextOf(w);
      try {
        // Checked before run, so a price that is not positive stops the calculation before any
        // step writes a field.
        RequirePositivePrice(w);
        run(*rules, r);
        // Reached only when each step has returned; an exception in any of them skips it.
        CalculoFeito(w);
      } catch (const CalculationImpossible& e) {
        // The specific handlers must stay ahead of the std::exception one, which would otherwise
        // also take the types derived from it and lose their own wording.
        MarcarSemCalculo(w, e.what());
      } catch (const ui::NotCalculable& e) {
        MarcarSemCalculo(w, ReasonOf(e));
      } catch (const std::exception& e) {
        MarcarSemCalculo(w, std::string("o cálculo parou (") + e.what() + ")");
      }
    } else {
      ui::MessageBoxRequest box;
      box.text = "Não foi definido cálculos para essa loja.... \rFavor entrar em contato com TI";
      box.icon = ui::MsgIcon::None;
      ui::dialogs().messageBox(box);
    }
  } catch (...) {
    // A run shows no box: a run that cannot be made says so in its fields.
  }
}

// The values follow the member order of RunContext. Product and typed values are bound by
// reference, so the context must not outlive the window; store, caption and code are copies and
// stay the same even if a step changes the controls.
RunContext contextOf(workspace::TFormPrincipal& w) {
  auto& s = workspace::state();
  return RunContext{w, w.produto, s.digitado, w.eLojas->text(), w.lblProduto->caption(), w.CodeTyped()};
}

}  // namespace pricing
