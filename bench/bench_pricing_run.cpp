// One calculation run (CalcularPrecos at BRAVON, an ordinary product of
// line "O") through the window model, where every step reads its fields'
// texts and writes formatted texts back, against the same arithmetic on
// plain doubles. Prints the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "RatioReporter.h"
#include "plugin/MainWindowSubsystems.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace {

// The purchase of the run: invoice and order 100, IPI 10, PIS 1, Cofins 5,
// freight 2, ICMS credit 6, 30-day price 200.
void setUp(workspace::TFormPrincipal& w) {
  // The reset comes before any field is filled, so the run does not start from process state left
  // by earlier work.
  workspace::resetState();
  auto& p = w.produto;
  p.Filo = "O";
  p.CST_ICMS = "00";
  // The store is picked by its text, so its position in the list may change; if no item reads
  // BRAVON, the selection stays as it was.
  for (std::size_t i = 0; i < w.eLojas->items().size(); ++i)
    if (w.eLojas->items()[i] == "BRAVON") w.eLojas->setItemIndex(static_cast<int>(i));
  w.eCodigo->setText("1950001");
  w.lblProduto->setCaption("FAROL LED TESTE ACME");
  w.eNF->setValue(100);
  w.ePedido->setValue(100);
  w.eIPI_Entrada->setValue(10);
  w.ePIS_Entrada->setValue(1);
  w.eCofins_Entrada->setValue(5);
  w.eFrete->setValue(2);
  w.eICMS_Entrada->setValue(6);
  w.VlCalculado2->setValue(200);
  w.VlBalcao5->setValue(210);
  w.VlBalcao6->setValue(220.5);
}

void BM_RunThroughWindow(benchmark::State& state) {
  workspace::TFormPrincipal w{plugin::mainWindowSubsystems()};
  setUp(w);
  // The same window serves all iterations, so each run after the first starts from the field texts
  // the previous one wrote.
  for (auto _ : state) w.CalcularPrecos();
  // Checked once, after the timed loop, on the text the last run left. The same inputs give 13.13
  // in plainRun: 100 - 173.74 * 100 / 200.
  if (w.eLucro->text() != "13,13") state.SkipWithError(("unexpected margin " + w.eLucro->text()).c_str());
}

// The BRAVON steps for that product on doubles, nothing rounded.
struct Plain {
  double invoice = 100, order = 100, ipiIn = 10, pisIn = 1, cofinsIn = 5, freight = 2, icmsIn = 6, price = 200;
  double ipiInValue, stValue, pisInValue, cofinsInValue, freightValue, icmsInValue, factoryCost, cat, ipiOutValue,
      icmsOut, icmsOutValue, pisOut, cofinsOut, pisOutValue, cofinsOutValue, irpj, irpjValue, csll, csllValue,
      expenses, expensesValue, socialSecurity, socialSecurityValue, cost, branchCost, margin;
};

// The order of the steps matters: the outgoing tax values subtract the incoming ones, and both
// cost totals build on factoryCost.
void plainRun(Plain& s) {
  s.ipiInValue = s.ipiIn > 0 ? s.invoice * s.ipiIn / 100 : 0;
  s.stValue = 0;
  const double base = s.invoice + s.ipiInValue + s.stValue;
  s.pisInValue = s.pisIn > 0 ? base * s.pisIn / 100 : 0;
  s.cofinsInValue = s.cofinsIn > 0 ? base * s.cofinsIn / 100 : 0;
  s.freightValue = (s.order + s.stValue + s.ipiInValue) * s.freight / 100;
  // Any positive incoming rate is replaced by 3.5, so the 6 of the inputs only selects this case;
  // zero or less passes through and gives no value below.
  const double icmsRate = s.icmsIn > 0 ? 3.5 : s.icmsIn;
  s.icmsInValue = icmsRate > 0 ? (s.invoice + s.ipiInValue) * icmsRate / 100 : 0;
  // With the default inputs: 100 + 10 + 1.1 + 5.5 + 0 + 2.2 + 3.85 = 122.65.
  s.factoryCost = s.order + s.ipiInValue + s.pisInValue + s.cofinsInValue + s.stValue + s.freightValue + s.icmsInValue;
  s.cat = 100;
  s.ipiOutValue = 0;
  s.icmsOut = 6.1;
  // What was already counted on entry is taken off: 12.2 - 3.85 = 8.35. PIS and Cofins below
  // follow the same pattern.
  s.icmsOutValue = s.price * s.icmsOut / 100 - s.icmsInValue;
  s.pisOut = 0.65;
  s.cofinsOut = 3;
  s.pisOutValue = s.price * s.pisOut / 100 - s.pisInValue;
  s.cofinsOutValue = s.price * s.cofinsOut / 100 - s.cofinsInValue;
  s.irpj = 1.8;
  s.irpjValue = s.price * s.irpj / 100;
  s.csll = 1.2;
  s.csllValue = s.price * s.csll / 100;
  s.expenses = 17;
  s.expensesValue = s.price * s.expenses / 100;
  s.socialSecurity = 1.02;
  s.socialSecurityValue = s.price * s.socialSecurity / 100;
  s.cost = s.factoryCost + s.expensesValue + s.socialSecurityValue + s.irpjValue + s.csllValue + s.ipiOutValue +
           s.icmsOutValue + s.pisOutValue + s.cofinsOutValue;
  // Only half of the outgoing taxes is added and expenses are left out: 122.65 + 17.09 / 2 =
  // 131.195.
  s.branchCost = s.factoryCost + (s.ipiOutValue + s.pisOutValue + s.cofinsOutValue + s.icmsOutValue +
                                  s.socialSecurityValue + s.csllValue + s.irpjValue) / 2;
  s.margin = 100 - s.cost * 100 / s.price;
}

void BM_RunOnPlainDoubles(benchmark::State& state) {
  Plain s;
  for (auto _ : state) {
    // Makes the compiler assume the inputs may have changed, so it cannot fold the arithmetic into
    // constants; the second call keeps the results from being dropped as unused.
    benchmark::DoNotOptimize(s);
    plainRun(s);
    benchmark::DoNotOptimize(s);
  }
}

BENCHMARK(BM_RunThroughWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunOnPlainDoubles)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto window = reporter.seconds.find("BM_RunThroughWindow");
  const auto plain = reporter.seconds.find("BM_RunOnPlainDoubles");
  // A benchmark filter on the command line can leave either entry out, and a zero time would make
  // the division below meaningless.
  if (window == reporter.seconds.end() || plain == reporter.seconds.end() || plain->second <= 0) {
    std::printf("Run both benchmarks to get the ratio.\n");
    return 0;
  }
  std::printf(
      "\nOne run: %.1f us through the window model, %.3f us on plain doubles.\n"
      "The window model takes %.0f times as long.\n",
      window->second * 1e6, plain->second * 1e6, window->second / plain->second);
  return 0;
}
