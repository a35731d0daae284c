#pragma once
// The demo catalogue: motorcycle, tyre and bicycle parts of invented makers,
// the same in every store database (prices, stock, calculations, sales and
// arrivals differ per store, see DemoData.h).
//
// Ordinary products have codes 1 000 000 - 4 999 999 and point to themselves
// through Codigo_Referencia. A product that takes part in a promotion family
// has a table product in it whose code is the family's first code plus the
// last six digits of the ordinary code (1 234 567 -> 5 234 567 in the 50 000
// family, 6 234 567 in the 60 000 family ... 9 234 567), with the same name.
#include <cstdint>
#include <string>
#include <vector>

namespace schema {

// Promotion families, as bits of DemoProduct::families.
enum DemoFamily : unsigned {
  kFamily50000 = 1u << 0,
  kFamily60000 = 1u << 1,
  kFamily70000 = 1u << 2,
  kFamily80000 = 1u << 3,
  kFamily90000 = 1u << 4,
  kAllFamilies = 0x1fu,
};
// The five families in order: their first code and their name.
struct DemoFamilyInfo {
  DemoFamily bit;
  int firstCode;       // 5000000 ... 9000000
  const char* name;    // "50000" ... "90000": the promotion table's name
  const char* tabela;  // Produtos.Tabela of its table products: "50" ... "90"
};
const std::vector<DemoFamilyInfo>& demoFamilies();

// Code of an ordinary product's table product in the family starting at
// familyFirstCode (5000000 ... 9000000).
constexpr int tableProductCode(int familyFirstCode, int ordinaryCode) {
  return familyFirstCode + ordinaryCode % 1000000;
}

struct DemoProduct {
  int codigo;
  std::string nome, fabricante, tipo, colour, package;
  std::string filo;      // product line: "M", "O" (motorcycle and general), "B" (bicycles)
  std::string classe;
  int classId;          // 1016: used bicycle
  int origin;            // 1: imported
  std::string cstIcms, cstPis;
  double ipi;            // IPI rate of the product, percent
  double pis, cofins;    // PIS and Cofins rates of the sale, percent
  double preco;          // 30-day price at the main store
  unsigned families;     // DemoFamily bits: its table products
  std::string site;      // "S", "N", or empty for NULL
  std::string calcAuto;  // "SIM", "NAO", or empty for NULL
  bool outsideState;       // carries out-of-state prices (Lorandiva1..4)
  bool withoutStock;       // no stock in any store
};

// The ordinary products, in code order.
const std::vector<DemoProduct>& demoCatalogue();
// The product of that ordinary code, nullptr when the catalogue has none.
const DemoProduct* findDemoProduct(int codigo);

// Products the documented walk-through and the tests rely on. Every one of
// them exists in every store.
namespace demo {
// Walk-through product: a motorcycle part ("M"), CST ICMS "00" / PIS "04",
// with table products in all five families; calculated before at BRAVON, not
// at ESTROVAL; sold in the last 30 days and received in every store.
inline constexpr int kWalkThrough = 1234567;
inline constexpr int kTyre = 1310011;           // "PNEU 90/90-18 ...", line "M"
inline constexpr int kTyreBike = 1313044;       // "PNEU ARO 26 ...", line "O"
inline constexpr int kTyreImported = 1312033;  // a tyre with Origem 1
inline constexpr int kCamara = 1320012;         // "CAMARA AR ...", line "M"
inline constexpr int kOil = 1410013;           // "OLEO MOTOR ..."
inline constexpr int kGrease = 1420014;          // "GRAXA LITIO ...", Calc_Auto "NAO"
inline constexpr int kPaint = 1510019;          // "TINTA SPRAY ...", line "M"
inline constexpr int kBicycle = 2110015;      // "BICICLETA ARO 29 ..."
inline constexpr int kBikeEletrica = 2120016;   // "BICICLETA ELETRICA ..."
inline constexpr int kKitAssembly = 2130017;    // "KIT MONT QUADRO ...", class "KIT BICICLETA"
inline constexpr int kUsedBike = 2140018;      // classe_id 1016
inline constexpr int kImported = 3110020;      // Origem 1, dollar quotes in its calculations
inline constexpr int kWheelbarrow = 3210021;       // "CARRO MAO ...", line "M"
// CST ICMS "60" / PIS "04" with a 50 000 table product and out-of-state
// prices: the ESTROVAL save continues with the out-of-state step.
inline constexpr int kOutsideState = 1108096;
inline constexpr int kWithoutCalcAuto = 1105063;     // Calc_Auto NULL; never calculated at BRAVON
inline constexpr int kWithoutStock = 4111030;      // no stock and no arrival in any store
inline constexpr int kPromotionProtected = 1106074;  // n_promocao.flag2 = 77, a protected number
// An ordinary code that no store has.
inline constexpr int kMissing = 1999999;
}  // namespace demo

}  // namespace schema
