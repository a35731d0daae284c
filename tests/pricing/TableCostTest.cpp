// The cost of a table product at another price, from the values the last
// calculation left, without a window: the CAT's factor, the credits and the
// table's expense.
#include <string>

#include <gtest/gtest.h>

#include "pricing/Arithmetic.h"
#include "pricing/TableCost.h"
#include "workspace/ProcessState.h"

namespace pricingtest {
namespace {

struct TableCostCase {
  const char* name;
  pricing::TableCostFields fields;
  const char* tabela;
  double preco, expected;
};

pricing::TableCostFields keldanorAtCat100() {
  pricing::TableCostFields f;
  f.eCAT = 100;
  f.eNF = f.ePedido = 100;
  f.eICMS_Saida = 9;
  f.vICMS_Entrada = 6.6;
  f.vPIS_Entrada = 1.1;
  f.vCofins_Entrada = 5.5;
  f.eValorFabrica = 118.8;
  return f;
}

pricing::TableCostFields arvelAtCat50() {
  pricing::TableCostFields f = keldanorAtCat100();
  f.eCAT = 50;
  f.eICMS_Saida = 19;
  f.ePIS_Saida = 0.65;
  f.eCofins_Saida = 3;
  f.eIRPJ = f.eCSLL = 0.54;
  f.ePREVIDENCIA = 4.6;
  return f;
}

pricing::TableCostFields orderBelowInvoiceAtCat50() {
  pricing::TableCostFields f;
  f.eCAT = 50;
  f.eNF = 100;
  f.ePedido = 90;
  f.eICMS_Saida = 10;
  f.eValorFabrica = 100;
  return f;
}

class TableCost : public ::testing::TestWithParam<TableCostCase> {};

TEST_P(TableCost, IsTheFactoryValueWithTheTaxesAndExpenseAtThatPrice) {
  const TableCostCase& c = GetParam();
  EXPECT_NEAR(pricing::CalcularCustoTabela(c.fields, workspace::ProductAttributes{}, c.tabela, c.preco), c.expected,
              1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, TableCost,
    ::testing::Values(
        // Factor 1: ICMS 9 % of 100 less the credit 6,6 = 2,4; the PIS and
        // Cofins credits 1,1 and 5,5 are deducted though their rates are 0;
        // the 50 000 table's expense 13: 118,8 + 13 + 2,4 - 1,1 - 5,5.
        TableCostCase{"Cat100", keldanorAtCat100(), "50000", 100, 127.6},
        // Order = invoice, factor 0,5: ICMS 19 x 0,5 - 6,6 = 2,9; PIS
        // -0,775; Cofins -4; IRPJ and CSLL 0,27 each; Previdência 2,3.
        TableCostCase{"CatBelow100OrderAsInvoice", arvelAtCat50(), "50000", 100, 132.765},
        // Order below invoice, factor 100 x 1,4 / 100 = 1,4: ICMS 10 x 1,4 =
        // 14; the ordinary table's expense 17.
        TableCostCase{"CatBelow100OrderBelowInvoice", orderBelowInvoiceAtCat50(), "NORMAL", 100, 131}),
    [](const ::testing::TestParamInfo<TableCostCase>& info) { return std::string(info.param.name); });

TEST(TableCostAtZero, WithTheFactorOfTheInvoiceIsADivisionByZero) {
  EXPECT_THROW(pricing::CalcularCustoTabela(orderBelowInvoiceAtCat50(), workspace::ProductAttributes{}, "NORMAL", 0),
               pricing::DivisionByZero);
}

}  // namespace
}  // namespace pricingtest
