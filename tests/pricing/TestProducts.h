#pragma once
// Products of the pricing tests, added to a store database of the fixture
// beside the demo catalogue: one per product kind the store rules tell
// apart, with known rates and no earlier calculation (so a load shows the
// default ICMS credit rate of 6,00 and the window's start values), and the
// table products whose codes the price levels are told by.
#include <string>

namespace testsupport {
class StoreFixture;
}

namespace pricingtest {

// Ordinary products (caption = name, a blank, "ACME"; VIPAL for kVipal).
inline constexpr int kNormal = 1950001;       // line "O", CST 00, PIS 1,65 / Cofins 7,6, price 1 100,00
inline constexpr int kLinhaM = 1950002;       // line "M", CST 00
inline constexpr int kLinhaM60 = 1950003;     // line "M", CST 60
inline constexpr int kPneuM = 1950004;        // "PNEU ...", line "M", CST 60
inline constexpr int kCamaraM = 1950005;      // "CAMARA ...", line "M", CST 60
inline constexpr int kPneuO = 1950006;        // "PNEU ...", line "O", CST 60, PIS 1,65 / Cofins 7,6
inline constexpr int kGraxa = 1950007;        // "GRAXA ...", line "O", CST 60, PIS 1,65 / Cofins 7,6
inline constexpr int kBikeUsada = 1950009;    // "BICICLETA USADA ...", class id 1016
inline constexpr int kImportado = 1950010;    // line "M", origin 1, IPI 15, CST 00
inline constexpr int kTinta = 1950011;        // "TINTA ...", line "M", CST 00
inline constexpr int kBicicleta = 1950012;    // "BICICLETA ...", line "B", PIS 1,65 / Cofins 7,6
inline constexpr int kPneuBicicleta = 1950013;  // "PNEU BICICLETA ...", line "O", CST 60
inline constexpr int kVipal = 1950014;        // maker VIPAL, price 1 100,00
// Table products of kNormal (and of kVipal: 7000002, 8000002).
inline constexpr int kTabela50 = 5000001, kTabela60 = 6000001, kTabela70 = 7000001, kTabela80 = 8000001,
                     kTabela90 = 9000001, kTabela70Vipal = 7000002, kTabela80Vipal = 8000002;
// 5 999 999 (last code of the 50 000 family) and 9 999 999 (outside every
// expense range, loaded expense 11 %), both of kNormal.
inline constexpr int kUltimo50 = 5999999, kForaDasFaixas = 9999999;
// A product whose flags carry promotion number 132, and its 50 000 table
// product.
inline constexpr int kPromo132 = 1950015;
inline constexpr int kTabela50Promo132 = 5000003;

// Adds the products to the store database at `path`. Throws db::DbError.
void insertTestProducts(const testsupport::StoreFixture& stores, const std::string& path);

}  // namespace pricingtest
