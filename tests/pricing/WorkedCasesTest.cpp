// Worked pricing cases, the same table on every target (Linux, Windows
// x86-64 and i686): the margin, the percentages and the roundings of the
// sheet on chosen values, sweeps over price and cost grids, and whole
// calculation runs of the main window at a store. Every input is read from
// worked-cases.txt when the program runs, so no compiler folds a figure at
// build time; every figure is compared bit for bit (the shortest text that
// reads back as the same double, the field's text, or a hash of the bits).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorkedCases.h"
#include "plugin/MainWindowSubsystems.h"
#include "pricing/Arithmetic.h"
#include "pricing/CostBuildUp.h"
#include "pricing/TableCost.h"
#include "pricing/WhatIf.h"
#include "support/HeadlessWindow.h"
#include "ui/ExceptionHandler.h"
#include "ui/Rounding.h"
#include "workspace/ProductKind.h"
#include "workspace/TFormPrincipal.h"

namespace pricingtest {
namespace {

const WorkedCases& cases() {
  static const WorkedCases all = readWorkedCases(PRELVANTO_WORKED_CASES);
  return all;
}

// table-cost TABLE PRICE CAT ORDER INVOICE IPI-OUT ICMS-OUT ICMS-CREDIT
// PIS-OUT PIS-CREDIT COFINS-OUT COFINS-CREDIT IRPJ CSLL PREVIDENCIA FACTORY:
// the cost of a product of no special kind under the price table TABLE (0
// for "NORMAL") at PRICE, from the values of the fields the table cost reads.
double tableCost(const std::vector<double>& a) {
  pricing::TableCostFields f;
  f.eCAT = a.at(2);
  f.ePedido = a.at(3);
  f.eNF = a.at(4);
  f.vIPI_Saida = a.at(5);
  f.eICMS_Saida = a.at(6);
  f.vICMS_Entrada = a.at(7);
  f.ePIS_Saida = a.at(8);
  f.vPIS_Entrada = a.at(9);
  f.eCofins_Saida = a.at(10);
  f.vCofins_Entrada = a.at(11);
  f.eIRPJ = a.at(12);
  f.eCSLL = a.at(13);
  f.ePREVIDENCIA = a.at(14);
  f.eValorFabrica = a.at(15);
  const std::string table = a.at(0) == 0 ? "NORMAL" : std::to_string(static_cast<long long>(a.at(0)));
  return pricing::CalcularCustoTabela(f, workspace::ProductAttributes{}, table, a.at(1));
}

// The function a formula line names, on its arguments.
double evaluate(const FormulaCase& c) {
  const auto& a = c.arguments;
  if (c.formula == "margin") return pricing::CalcularMargem(a.at(0), a.at(1));
  if (c.formula == "percent") return ui::roundHalfEven2(pricing::percentOf(a.at(0), a.at(1)));
  if (c.formula == "half-even") return ui::roundHalfEven2(a.at(0));
  if (c.formula == "whole") return ui::roundHalfEvenWhole(a.at(0));
  if (c.formula == "truncate") return ui::truncateFourDecimals(a.at(0));
  if (c.formula == "divide") return pricing::divide(a.at(0), a.at(1));
  if (c.formula == "table-cost") return tableCost(a);
  ADD_FAILURE() << "unknown formula " << c.formula;
  return 0;
}

class FormulaCases : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaCases, GiveTheSameDoubleOnEveryTarget) {
  const FormulaCase& c = GetParam();
  EXPECT_EQ(shortestText(evaluate(c)), c.expected) << c.line;
}

INSTANTIATE_TEST_SUITE_P(WorkedCases, FormulaCases, testing::ValuesIn(cases().formulas),
                         [](const auto& info) { return info.param.name; });

// FNV-1a over the bit patterns of every result, in grid order.
class BitsHash {
 public:
  void add(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (bits >> (8 * i)) & 0xff;
      hash_ *= 0x100000001b3ULL;
    }
  }
  std::string text() const {
    std::ostringstream out;
    out << std::hex << hash_;
    return out.str();
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

class SweepCases : public testing::TestWithParam<SweepCase> {};

// Every pair of the grid: first in whole hundredths (the amounts a field
// holds are what its text reads, 4,80 is 480 / 100), second likewise.
TEST_P(SweepCases, HashTheSameBitsOnEveryTarget) {
  const SweepCase& s = GetParam();
  BitsHash hash;
  long long count = 0;
  for (long long i = s.firstFrom; i <= s.firstTo; ++i)
    for (long long j = s.secondFrom; j <= s.secondTo; ++j) {
      FormulaCase pair;
      pair.formula = s.formula;
      pair.arguments = {static_cast<double>(i) / s.divisor, static_cast<double>(j) / s.divisor};
      hash.add(evaluate(pair));
      ++count;
    }
  EXPECT_EQ(count, s.count) << s.line;
  EXPECT_EQ(hash.text(), s.expectedHash) << s.line;
}

INSTANTIATE_TEST_SUITE_P(WorkedCases, SweepCases, testing::ValuesIn(cases().sweeps),
                         [](const auto& info) { return info.param.name; });

// The main window without a database: the store picked, a product's
// attributes as a load leaves them, and the fields typed as a person types
// them (a click into the field, the text, Tab), so the field handlers run
// the calculation as they do in the ERP.
using SheetCases = testsupport::HeadlessWindow<testing::TestWithParam<SheetCase>>;

TEST_P(SheetCases, ShowTheSameFieldsOnEveryTarget) {
  const SheetCase& c = GetParam();
  workspace::TFormPrincipal w(plugin::mainWindowSubsystems());
  w.eLojas->setText(c.store);
  ASSERT_EQ(w.eLojas->text(), c.store) << "no store " << c.store;
  auto& produto = w.produto;
  produto.Filo = c.filo;
  produto.CST_ICMS = c.cstIcms;
  produto.Origem = c.origem;
  produto.Ipi_Saida = c.ipiSaida;
  w.lblProduto->setCaption(c.caption);
  workspace::ClassifyProduct(c.caption, c.nome, c.classId, produto);
  w.eCodigo->setText(std::to_string(c.code));
  for (const auto& [field, text] : c.loaded) w.control(field).setText(text);

  for (const auto& [field, text] : c.typed) {
    ui::Control& control = w.control(field);
    ASSERT_TRUE(ui::runEvent([&] { control.setFocus(); })) << field;
    ASSERT_TRUE(ui::runEvent([&] { control.setText(text); })) << field;
    ASSERT_TRUE(ui::runEvent([&] { w.pressKey(ui::Key::Tab); })) << field;
  }

  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& name : pricing::sheetFields()) shown.emplace_back(name, w.control(name).text());
  if (c.expected.empty()) {
    std::string block;
    for (const auto& [name, text] : shown) block += "  shows " + name + "=" + text + "\n";
    FAIL() << "case " << c.name << " expects nothing; it shows:\n" << block;
  }
  std::map<std::string, std::string> byName(shown.begin(), shown.end());
  for (const auto& [name, text] : c.expected) {
    ASSERT_TRUE(byName.count(name)) << name << " is not a field of the sheet";
    EXPECT_EQ(byName[name], text) << c.name << ": " << name;
  }
  EXPECT_TRUE(frontEnd_.scripted().failures().empty()) << c.name << ": a box nobody expected";
}

INSTANTIATE_TEST_SUITE_P(WorkedCases, SheetCases, testing::ValuesIn(cases().sheets),
                         [](const auto& info) { return info.param.name; });

TEST(WorkedCasesFile, HoldsCasesOfEveryKind) {
  EXPECT_GE(cases().formulas.size(), 10u);
  EXPECT_GE(cases().sweeps.size(), 3u);
  EXPECT_GE(cases().sheets.size(), 3u);
}

}  // namespace
}  // namespace pricingtest
