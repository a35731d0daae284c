// The commission percentage by code range and product kind, including the
// codes outside the table (treated as the nearest range).
#include <gtest/gtest.h>

#include "pricing/Commission.h"
#include "support/CaseName.h"

namespace pricingtest {
namespace {

struct CommissionCase {
  long long codigo;
  const char* nome;
  const char* classe;
  double expected;
};

const CommissionCase kCases[] = {
    // Ordinary range: tyre 3, bicycle 3, other 5; inner tube 3.
    {1000001, "PNEU 90/90-18", "PNEUS", 3},
    {1000001, "BICICLETA ARO 29", "BICICLETA", 3},
    {1000001, "FAROL LED", "MOTO PECAS", 5},
    {1000001, "CAMARA AR 18", "CAMARAS", 3},
    {4999999, "FAROL LED", "MOTO PECAS", 5},
    // 50 000 family.
    {5100000, "PNEU 90/90-18", "PNEUS", 0.5},
    {5000000, "FAROL LED", "MOTO PECAS", 1},
    {5999999, "CAMARA AR 18", "CAMARAS", 0.5},
    // 60 000 and 70 000 families: tube 1 below 7 000 000, 2 from it.
    {6000000, "FAROL LED", "MOTO PECAS", 3},
    {6999999, "CAMARA AR 18", "CAMARAS", 1},
    {7500000, "CAMARA AR 18", "CAMARAS", 2},
    {7500000, "BICICLETA ARO 29", "BICICLETA", 1},
    {7500000, "BICICLETA ARO 29", "KIT BICICLETA", 1},
    {7500000, "BICICLETA ARO 29", "BIKE PECAS", 3},  // neither BICICLETA nor KIT in the class
    // 80 000 and 90 000 families.
    {8000000, "PNEU 90/90-18", "PNEUS", 3},
    {9999998, "FAROL LED", "MOTO PECAS", 5},
    {9999998, "CAMARA AR 18", "CAMARAS", 2},
    // The name tests search anywhere in the name.
    {1000001, "KIT PNEU E CAMARA", "PNEUS", 3},
    {5000001, "JOGO PNEU TRASEIRO", "PNEUS", 0.5},
    // Outside the table: the nearest range.
    {9999999, "FAROL LED", "MOTO PECAS", 5},
    {9999999, "CAMARA AR 18", "CAMARAS", 2},
    {12000000, "PNEU 90/90-18", "PNEUS", 3},
    {-1, "FAROL LED", "MOTO PECAS", 5},
    {-1, "CAMARA AR 18", "CAMARAS", 3},
};

class CommissionTest : public ::testing::TestWithParam<CommissionCase> {};

TEST_P(CommissionTest, PercentageOfTheCodeRangeAndKind) {
  const CommissionCase& c = GetParam();
  EXPECT_EQ(pricing::CalcularComissao(c.codigo, c.nome, c.classe), c.expected)
      << c.codigo << " " << c.nome << " / " << c.classe;
}

void PrintTo(const CommissionCase& c, std::ostream* os) { *os << c.codigo << " " << c.nome << " / " << c.classe; }

INSTANTIATE_TEST_SUITE_P(Table, CommissionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testsupport::caseName(info.param.codigo) + testsupport::caseName(info.param.nome) + "In" + testsupport::caseName(info.param.classe); });

}  // namespace
}  // namespace pricingtest
