// A store's demo purchase arrivals (entradas) and the last arrival of each
// product (entradaresumo).
#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string>

#include "db/Query.h"
#include "schema/DemoStoreSeed.h"

namespace schema::seed {
namespace {

// Seeds a store's purchase arrivals: one to four rows in entradas for each product it picks, then
// one row in entradaresumo that repeats the newest of them. Both statements are set once and run
// again with new parameters for each row. The random draws are keyed by store and product, so
// skipping one product does not shift the draws of the next.
const std::array<const char*, 6> kSuppliers{
    "DISTRIBUIDORA SÃO CRISTÓVÃO LTDA", "MOTOPEÇAS TRÊS RIOS",     "CICLO NORTE COMÉRCIO",
    "LUBRIFICANTES PARANÁ LTDA",        "ATACADO DUAS RODAS S.A.", "IMPORTADORA ZAPPETTA DO BRASIL"};

}  // namespace

void insertArrivals(const StoreSeed& seed) {
  db::Query input(seed.tra);
  input.setSql(
      "insert into entradas (codpro, data, quant, fornecedor, obs, nota_fiscal, valor_unitario) "
      "values (:codpro, :data, :quant, :fornecedor, :obs, :nota_fiscal, :valor_unitario)");
  db::Query summary(seed.tra);
  summary.setSql(
      "insert into entradaresumo (id, data, quantidade, estoque_anterior) "
      "values (:id, :data, :quantidade, :estoque_anterior)");
  int note = 20000 + seed.store * 1000;
  for (const ProductRow& r : seed.rows) {
    const DemoProduct& p = *r.product;
    if (r.familyFirstCode != 0 || p.withoutStock) continue;
    Rng rng(seed.store, p.codigo, kArrival);
    // kWalkThrough is tested first, so it is never dropped here and uses up no draw.
    if (p.codigo != demo::kWalkThrough && !rng.chance(80)) continue;
    // The set keeps the days distinct: a repeated age adds nothing and the loop draws again,
    // needing at most 4 of 355 possible ages.
    std::set<int> ages;
    int count = 1 + rng.below(4);
    while (static_cast<int>(ages.size()) < count) ages.insert(5 + rng.below(355));
    // Oldest first, so the last one inserted is the last arrival.
    int last = 0, lastQuant = 0;
    for (auto it = ages.rbegin(); it != ages.rend(); ++it) {
      int quant = p.preco > 500 ? 1 + rng.below(4) : 5 + rng.below(40);
      bool lastOne = std::next(it) == ages.rend();
      // The last arrival of the paint came from another store, without supplier.
      bool transfer = lastOne && p.codigo == demo::kPaint;
      input.param("codpro").setInt(p.codigo);
      input.param("data").setDate(seed.today.addDays(-*it));
      input.param("quant").setInt(quant);
      if (transfer) {
        input.param("fornecedor").setString("");
        input.param("obs").setString("TRANSFERÊNCIA DA LOJA BRAVON");
      } else {
        input.param("fornecedor").setString(rng.pick(kSuppliers));
        input.param("obs").setNull();
      }
      // Incremented before use, so store 2 starts at 22001.
      input.param("nota_fiscal").setString(std::to_string(++note));
      input.param("valor_unitario").setDouble(r.priceFactory);
      input.execute();
      last = *it;
      lastQuant = quant;
    }
    summary.param("id").setInt(p.codigo);
    summary.param("data").setDate(seed.today.addDays(-last));
    summary.param("quantidade").setInt(lastQuant);
    // Worked back from the present stock and held at zero: stock 12 after an arrival of 30 gives
    // 0, not -18.
    summary.param("estoque_anterior").setInt(std::max(0, r.estoque - lastQuant));
    summary.execute();
  }
}

}  // namespace schema::seed
