#include "workspace/FooterChart.h"

#include <string>

#include "ui/Form.h"
#include "workspace/Footer.h"

namespace workspace {

namespace {

constexpr const char* kNomesMeses[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};

// Months counted from year 0: January 2025 is 2025 * 12.
int mesAbsoluto(platform::Date d) { return d.year * 12 + d.month - 1; }

std::string nomeDoMes(int absoluto) {
  const int ano = absoluto / 12 % 100;
  return std::string(kNomesMeses[absoluto % 12]) + "/" + (ano < 10 ? "0" : "") + std::to_string(ano);
}

std::string nomeDoRotulo(const std::string& grafico, int i) { return grafico + "_m" + std::to_string(i + 1); }

}  // namespace

int MesDoGrafico(platform::Date hoje, platform::Date data) {
  const int primeiro = mesAbsoluto(hoje.addDays(-kLimitesPeriodos[2]));
  const int i = mesAbsoluto(data) - primeiro;
  return i >= 0 && i <= mesAbsoluto(hoje) - primeiro ? i : -1;
}

void NomearMeses(ui::Container& grafico, platform::Date hoje) {
  const int primeiro = mesAbsoluto(hoje.addDays(-kLimitesPeriodos[2]));
  const int meses = mesAbsoluto(hoje) - primeiro + 1;
  const auto rotulos = MesesDoGrafico(grafico);
  for (int i = 0; i < kMesesGrafico; ++i) rotulos[i]->setHint(i < meses ? nomeDoMes(primeiro + i) : "");
}

std::array<ui::Control*, kMesesGrafico> MesesDoGrafico(const ui::Container& grafico) {
  std::array<ui::Control*, kMesesGrafico> rotulos{};
  for (int i = 0; i < kMesesGrafico; ++i) rotulos[i] = &grafico.form().control(nomeDoRotulo(grafico.name(), i));
  return rotulos;
}

void ZerarGrafico(ui::Container& grafico) {
  for (ui::Control* mes : MesesDoGrafico(grafico)) mes->setCaption("0");
  grafico.form().notifyChanged(grafico);
}

void CopiarGrafico(const ui::Container& de, ui::Container& para) {
  const auto origem = MesesDoGrafico(de);
  const auto destino = MesesDoGrafico(para);
  for (int i = 0; i < kMesesGrafico; ++i) {
    destino[i]->setCaption(origem[i]->caption());
    destino[i]->setHint(origem[i]->hint());
  }
  para.form().notifyChanged(para);
}

}  // namespace workspace
