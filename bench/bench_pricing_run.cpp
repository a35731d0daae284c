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
  workspace::resetState();
  auto& p = workspace::state().produto;
  p.Filo = "O";
  p.CST_ICMS = "00";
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
  for (auto _ : state) w.CalcularPrecos();
  if (w.eLucro->text() != "13,13") state.SkipWithError(("unexpected margin " + w.eLucro->text()).c_str());
}

// The BRAVON steps for that product on doubles, nothing rounded.
struct Plain {
  double nf = 100, pedido = 100, ipiE = 10, pisE = 1, cofinsE = 5, frete = 2, icmsE = 6, preco = 200;
  double vIpiE, vSt, vPisE, vCofinsE, vFrete, vIcmsE, fabrica, cat, vIpiS, icmsS, vIcmsS, pisS, cofinsS, vPisS,
      vCofinsS, irpj, vIrpj, csll, vCsll, desp, vDesp, prev, vPrev, custo, filial, lucro;
};

void plainRun(Plain& s) {
  s.vIpiE = s.ipiE > 0 ? s.nf * s.ipiE / 100 : 0;
  s.vSt = 0;
  const double base = s.nf + s.vIpiE + s.vSt;
  s.vPisE = s.pisE > 0 ? base * s.pisE / 100 : 0;
  s.vCofinsE = s.cofinsE > 0 ? base * s.cofinsE / 100 : 0;
  s.vFrete = (s.pedido + s.vSt + s.vIpiE) * s.frete / 100;
  const double icmsRate = s.icmsE > 0 ? 3.5 : s.icmsE;
  s.vIcmsE = icmsRate > 0 ? (s.nf + s.vIpiE) * icmsRate / 100 : 0;
  s.fabrica = s.pedido + s.vIpiE + s.vPisE + s.vCofinsE + s.vSt + s.vFrete + s.vIcmsE;
  s.cat = 100;
  s.vIpiS = 0;
  s.icmsS = 6.1;
  s.vIcmsS = s.preco * s.icmsS / 100 - s.vIcmsE;
  s.pisS = 0.65;
  s.cofinsS = 3;
  s.vPisS = s.preco * s.pisS / 100 - s.vPisE;
  s.vCofinsS = s.preco * s.cofinsS / 100 - s.vCofinsE;
  s.irpj = 1.8;
  s.vIrpj = s.preco * s.irpj / 100;
  s.csll = 1.2;
  s.vCsll = s.preco * s.csll / 100;
  s.desp = 17;
  s.vDesp = s.preco * s.desp / 100;
  s.prev = 1.02;
  s.vPrev = s.preco * s.prev / 100;
  s.custo = s.fabrica + s.vDesp + s.vPrev + s.vIrpj + s.vCsll + s.vIpiS + s.vIcmsS + s.vPisS + s.vCofinsS;
  s.filial = s.fabrica + (s.vIpiS + s.vPisS + s.vCofinsS + s.vIcmsS + s.vPrev + s.vCsll + s.vIrpj) / 2;
  s.lucro = 100 - s.custo * 100 / s.preco;
}

void BM_RunOnPlainDoubles(benchmark::State& state) {
  Plain s;
  for (auto _ : state) {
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
