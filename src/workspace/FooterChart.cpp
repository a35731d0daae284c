#include "workspace/FooterChart.h"

#include <string>
#include <vector>

#include "ui/BarChart.h"
#include "workspace/Footer.h"

namespace workspace {

namespace {

constexpr const char* kNomesMeses[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};

// Months counted from year 0: January 2025 is 2025 * 12.
int mesAbsoluto(platform::Date d) { return d.year * 12 + d.month - 1; }

std::string nomeDoMes(int absoluto, bool comAno) {
  std::string nome = kNomesMeses[absoluto % 12];
  if (!comAno) return nome;
  const int ano = absoluto / 12 % 100;
  return nome + "/" + (ano < 10 ? "0" : "") + std::to_string(ano);
}

}  // namespace

int MesDoGrafico(platform::Date hoje, platform::Date data) {
  const int primeiro = mesAbsoluto(hoje.addDays(-kLimitesPeriodos[2]));
  const int i = mesAbsoluto(data) - primeiro;
  return i >= 0 && i <= mesAbsoluto(hoje) - primeiro ? i : -1;
}

void NomearMeses(ui::BarChart& grafico, platform::Date hoje) {
  const int primeiro = mesAbsoluto(hoje.addDays(-kLimitesPeriodos[2]));
  const int meses = mesAbsoluto(hoje) - primeiro + 1;
  std::vector<ui::BarChart::Bar> barras = grafico.bars();
  barras.resize(static_cast<std::size_t>(meses));
  for (int i = 0; i < meses; ++i) {
    // The first and the last month share a name when the span has 13.
    const bool repetido = meses > 12 && (i < meses - 12 || i >= 12);
    barras[static_cast<std::size_t>(i)].label = nomeDoMes(primeiro + i, repetido);
  }
  grafico.setUnit(std::string(kUnidadeGrafico));
  grafico.setBars(std::move(barras));
}

void ZerarGrafico(ui::BarChart& grafico) {
  std::vector<ui::BarChart::Bar> barras = grafico.bars();
  for (auto& b : barras) b.value = 0;
  grafico.setBars(std::move(barras));
}

void CopiarGrafico(const ui::BarChart& de, ui::BarChart& para) {
  para.setUnit(de.unit());
  para.setBars(de.bars());
}

}  // namespace workspace
