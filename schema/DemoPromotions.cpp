// A store's demo promotions: the promotion rows (Tabela) of its table
// products and the products' flags (n_promocao).
#include <array>
#include <string>

#include "db/Query.h"
#include "schema/DemoStoreSeed.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"

namespace schema::seed {
namespace {

// Every promotion row carries this same Loja value, whichever store is being filled.
const std::string kStore(stores::kStoreOfRecords);

}  // namespace

// Gives a table product at most one row from the loop, named after its family, then adds two fixed
// rows with special promotion names. Prices and quantities come from the product rows, so the
// promotion agrees with Produtos.
void insertPromotionRows(const StoreSeed& seed) {
  db::Query q(seed.tra);
  q.setSql(
      "insert into Tabela (Codigo, Promocao, CodRef, Loja, Valor1, Valor2, Valor3, Valor4, "
      "Quant1, Quant2, Quant3, Quant4, Classe, Nome, Filo, Titulo) values (:Codigo, :Promocao, "
      ":CodRef, :Loja, :Valor1, :Valor2, :Valor3, :Valor4, :Quant1, :Quant2, :Quant3, :Quant4, "
      ":Classe, :Nome, :Filo, :Titulo)");
  auto insert = [&](const ProductRow& r, const std::string& promocao, const char* titulo) {
    const DemoProduct& p = *r.product;
    q.param("Codigo").setInt(r.codigo);
    q.param("Promocao").setString(promocao);
    q.param("CodRef").setInt(p.codigo);
    q.param("Loja").setString(kStore);
    for (int i = 0; i < 4; ++i) {
      q.param("Valor" + std::to_string(i + 1)).setDouble(r.prices.p[static_cast<size_t>(i)]);
      q.param("Quant" + std::to_string(i + 1)).setInt(r.quant[static_cast<size_t>(i)]);
    }
    q.param("Classe").setString(p.classe);
    q.param("Nome").setString(p.nome);
    q.param("Filo").setString(p.filo);
    // A row without a title stores null; the parameter is set in both cases because the query is
    // reused.
    if (titulo) q.param("Titulo").setString(titulo);
    else q.param("Titulo").setNull();
    q.execute();
  };
  for (const ProductRow& r : seed.rows) {
    // Ordinary products have familyFirstCode 0 and get no row from this loop.
    if (r.familyFirstCode == 0) continue;
    bool walkThrough = r.product->codigo == demo::kWalkThrough;
    // The walk-through product is fixed to the 50 000, 80 000 and 90 000 tables in every store.
    // Other table products enter in 40 cases of 100, drawn from a key of store and own code, so
    // the order of the rows does not affect the result.
    bool inPromotion = walkThrough ? r.familyFirstCode == stores::firstCode(stores::Family::T50000) ||
                                         r.familyFirstCode == stores::firstCode(stores::Family::T80000) ||
                                         r.familyFirstCode == stores::firstCode(stores::Family::T90000)
                                   : Rng(seed.store, r.codigo, kTable).chance(40);
    if (!inPromotion) continue;
    for (const DemoFamilyInfo& f : demoFamilies())
      if (f.firstCode == r.familyFirstCode) insert(r, f.name, walkThrough ? nullptr : "PROMOCAO DO MES");
  }
  // Rows the ERP leaves behind: a row without table (removed by every save
  // run) and a product marked for a promotion by a batch run.
  if (const ProductRow* r = seed.row(1107085)) insert(*r, "NULO", nullptr);
  // Both fixed rows skip the family test and the draw above. When the store has no such product,
  // seed.row gives null and the row is left out.
  if (const ProductRow* r = seed.row(2202039)) insert(*r, "INDICAR", "CALCULO EM LOTE");
}

// Goes through the catalogue, not the rows, so flags are kept under the ordinary product codes
// only.
void insertFlags(const StoreSeed& seed) {
  db::Query q(seed.tra);
  q.setSql(
      "insert into n_promocao (Produto, Flag1, Flag2, Flag3, Flag4, Flag5, Flag_Abc) "
      "values (:Produto, :Flag1, :Flag2, :Flag3, :Flag4, :Flag5, :Flag_Abc)");
  // Repeated values act as weights, since pick gives each place the same chance. In flag2, 0 comes
  // up in half of the draws, 12 in a quarter, and 132 and 450 in an eighth each.
  static const std::array<int, 5> flag1{0, 0, 1, 2, 5};
  static const std::array<int, 8> flag2{0, 0, 0, 0, 12, 12, 132, 450};
  static const std::array<int, 4> other{0, 0, 1, 3};
  static const std::array<const char*, 5> abc{"A", "B", "C", "", "B"};
  for (const DemoProduct& p : demoCatalogue()) {
    Rng rng(seed.store, p.codigo, kFlags);
    bool forced = p.codigo == demo::kWalkThrough || p.codigo == demo::kPromotionProtected;
    // Forced products have flags in every store; others have them in 60 cases of 100.
    if (!forced && !rng.chance(60)) continue;
    // These draws happen before the fixed values below replace them, so Flag3 to Flag5 come from
    // the same places in the sequence for forced and other products.
    int f1 = rng.pick(flag1), f2 = rng.pick(flag2);
    std::string classe = rng.pick(abc);
    if (p.codigo == demo::kWalkThrough) f1 = 0, f2 = 0, classe = "A";
    // 77 is one of the numbers in kPromotionsProtected, so this product carries a protected
    // promotion in every store.
    if (p.codigo == demo::kPromotionProtected) f2 = 77;
    q.param("Produto").setInt(p.codigo);
    q.param("Flag1").setInt(f1);
    q.param("Flag2").setInt(f2);
    q.param("Flag3").setInt(rng.pick(other));
    q.param("Flag4").setInt(rng.pick(other));
    q.param("Flag5").setInt(rng.pick(other));
    q.param("Flag_Abc").setString(classe);
    q.execute();
  }
}

}  // namespace schema::seed
