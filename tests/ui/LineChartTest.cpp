// The line chart control: declared in a form file with its title, given
// labels and series, and refusing a series that does not hold one value per
// label without changing what it holds.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/FormFile.h"

namespace {

TEST(LineChart, AFormFileDeclaresItAndSetDataKeepsOneValuePerLabel) {
  ui::Form form("Chart");
  ui::loadForm(form,
               "object Chart: Form\n"
               "  object grCusto: LineChart\n"
               "    Left = 8  Top = 8  Width = 400  Height = 200\n"
               "    Caption = 'Custo e preço de 30 dias'\n"
               "  end\n"
               "end\n",
               "Chart.form");
  auto& chart = form.get<ui::LineChart>("grCusto");
  EXPECT_EQ(chart.kind(), ui::ControlKind::LineChart);
  EXPECT_STREQ(ui::kindName(chart.kind()), "LineChart");
  EXPECT_EQ(chart.caption(), "Custo e preço de 30 dias");
  EXPECT_FALSE(chart.canFocus());
  EXPECT_TRUE(chart.labels().empty());

  const std::vector<ui::LineChart::Series> series = {{"Custo", {10, 12.5}}, {"30 dias", {14, 16}}};
  chart.setData({"01/02/2026", "01/03/2026"}, series);
  EXPECT_EQ(chart.labels(), (std::vector<std::string>{"01/02/2026", "01/03/2026"}));
  EXPECT_EQ(chart.series(), series);

  EXPECT_THROW(chart.setData({"01/04/2026"}, {{"Custo", {1, 2}}}), std::invalid_argument);
  EXPECT_EQ(chart.series(), series) << "a refused set changes nothing";
  chart.clear();
  EXPECT_TRUE(chart.labels().empty());
  EXPECT_TRUE(chart.series().empty());
}

}  // namespace
