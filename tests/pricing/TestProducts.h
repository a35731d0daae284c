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
inline constexpr int kLineM = 1950002;       // line "M", CST 00
inline constexpr int kLineM60 = 1950003;     // line "M", CST 60
inline constexpr int kTyreM = 1950004;        // "PNEU ...", line "M", CST 60
inline constexpr int kCamaraM = 1950005;      // "CAMARA ...", line "M", CST 60
inline constexpr int kTyreO = 1950006;        // "PNEU ...", line "O", CST 60, PIS 1,65 / Cofins 7,6
inline constexpr int kGrease = 1950007;        // "GRAXA ...", line "O", CST 60, PIS 1,65 / Cofins 7,6
inline constexpr int kUsedBike = 1950009;    // "BICICLETA USADA ...", class id 1016
inline constexpr int kImported = 1950010;    // line "M", origin 1, IPI 15, CST 00
inline constexpr int kPaint = 1950011;        // "TINTA ...", line "M", CST 00
inline constexpr int kBicycle = 1950012;    // "BICICLETA ...", line "B", PIS 1,65 / Cofins 7,6
inline constexpr int kTyreBicycle = 1950013;  // "PNEU BICICLETA ...", line "O", CST 60
inline constexpr int kVipal = 1950014;        // maker VIPAL, price 1 100,00
// Table products of kNormal (and of kVipal: 7000002, 8000002).
inline constexpr int kTable50 = 5000001, kTable60 = 6000001, kTable70 = 7000001, kTable80 = 8000001,
                     kTable90 = 9000001, kTable70Vipal = 7000002, kTable80Vipal = 8000002;
// 5 999 999 (last code of the 50 000 family) and 9 999 999 (outside every
// expense range, loaded expense 11 %), both of kNormal.
inline constexpr int kLast50 = 5999999, kOutsideOfRanges = 9999999;
// A product whose flags carry promotion number 132, and its 50 000 table
// product.
inline constexpr int kPromo132 = 1950015;
inline constexpr int kTabela50Promo132 = 5000003;

// Adds the products to the store database at `path`. Throws db::DbError.
void insertTestProducts(const testsupport::StoreFixture& stores, const std::string& path);

}  // namespace pricingtest
