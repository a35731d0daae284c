// A store's year of demo sales: the orders (pedidos_mestre) and their lines
// (pedidos_produtos), sales to clients and transfers to the other stores.
#include <array>
#include <string>

#include "db/Query.h"
#include "schema/DemoStores.h"
#include "schema/DemoStoreSeed.h"
#include "stores/ProductFamily.h"

namespace schema::seed {
namespace {

// "CONSUMIDOR FINAL" stands twice, so it gets a quarter of the sales.
const std::array<const char*, 8> kClients{
    "CONSUMIDOR FINAL",        "OFICINA MOTO JÚNIOR",   "BICICLETARIA PEDAL FORTE",
    "JOSÉ APARECIDO DA SILVA", "MARIA DAS GRAÇAS LIMA", "MOTOBOY EXPRESSO LTDA",
    "CONSUMIDOR FINAL",        "AUTO ESCOLA DUAS RODAS"};
const std::array<const char*, 4> kSellers{"ANDRÉ", "PATRÍCIA", "MARCOS", "LUCIANA"};

}  // namespace

// Writes nine fixed orders for the walk-through product, then several hundred random ones. Each
// order gets its own Rng, keyed by store and loop index, so a change in one order's draws leaves
// the others as they were.
void insertSales(const StoreSeed& seed) {
  db::Query order(seed.tra);
  order.setSql(
      "insert into pedidos_mestre (pedido, data, tipo_pedido, cliente, vendedor) "
      "values (:pedido, :data, :tipo_pedido, :cliente, :vendedor)");
  db::Query line(seed.tra);
  line.setSql(
      "insert into pedidos_produtos (cod_pedido, item, codigo, codigo_referencia, quantidade, "
      "valor_unitario, custo, tipo_pagamento) values (:cod_pedido, :item, :codigo, "
      ":codigo_referencia, :quantidade, :valor_unitario, :custo, :tipo_pagamento)");

  // Each store has its own block of 10 000 numbers: store 2 starts at 120001. An order count above
  // that would run into the next store's block.
  int pedido = 100000 + seed.store * 10000;
  // Moves the shared pedido on, and addLine reads it from there. An order must therefore be added
  // before its lines, and its lines before the next order.
  auto addOrder = [&](int age, bool transfer, Rng& rng) {
    ++pedido;
    order.param("pedido").setInt(pedido);
    order.param("data").setDate(seed.today.addDays(-age));
    order.param("tipo_pedido").setString(transfer ? "TRANSFERENCIA" : "VENDA");
    if (transfer) {
      // The offset runs from 1 to kStoreCount - 1 and wraps around, so a store never transfers to
      // itself.
      order.param("cliente").setString(
          std::string(kStores[(seed.store + 1 + rng.below(kStoreCount - 1)) % kStoreCount].code));
    } else {
      order.param("cliente").setString(rng.pick(kClients));
    }
    order.param("vendedor").setString(rng.pick(kSellers));
    order.execute();
  };
  auto addLine = [&](int item, const ProductRow& r, int quantidade, bool transfer, Rng& rng) {
    line.param("cod_pedido").setInt(pedido);
    line.param("item").setInt(item);
    line.param("codigo").setInt(r.codigo);
    line.param("codigo_referencia").setInt(r.product->codigo);
    line.param("quantidade").setInt(quantidade);
    // A transfer is valued at branch cost, for both price and cost. A sale takes level 2 less 0 to
    // 3 percent: 102.00 with a draw of 2 gives 99.96.
    double price = transfer ? r.costBranch
                            : round2(r.prices.p[1] * (1.0 - rng.below(4) / 100.0));
    line.param("valor_unitario").setDouble(price);
    line.param("custo").setDouble(transfer ? r.costBranch : r.costOutput);
    // Transfers have payment type 0. Sales get 1 in 35 cases of 100, otherwise 2, 3 or 4.
    line.param("tipo_pagamento").setInt(transfer ? 0 : rng.chance(35) ? 1 : 2 + rng.below(3));
    line.execute();
  };

  // The walk-through product sells in every period of the footer.
  const ProductRow* walk = seed.row(demo::kWalkThrough);
  // Ages in days before seed.today; the one of 200 days is a transfer and the rest are sales.
  // Without the walk-through product in this store the loop does nothing.
  static const std::array<int, 9> walkAges{2, 9, 25, 47, 88, 150, 200, 320, 372};
  for (size_t i = 0; i < walkAges.size() && walk; ++i) {
    Rng rng(seed.store, static_cast<int>(i), kOrder * 100);
    bool transfer = walkAges[i] == 200;
    addOrder(walkAges[i], transfer, rng);
    addLine(1, *walk, 1 + rng.below(3), transfer, rng);
    // A cash sale of its 90 000 table product.
    if (walkAges[i] == 9)
      if (const ProductRow* t90 = seed.row(tableProductCode(stores::firstCode(stores::Family::T90000), demo::kWalkThrough)))
        addLine(2, *t90, 1, false, rng);
  }

  int orders = 420 + seed.store * 7;
  for (int i = 0; i < orders; ++i) {
    Rng rng(seed.store, i, kOrder);
    // Ages run from 0 to 379 days, a little past a full year.
    int age = rng.below(380);
    bool transfer = rng.chance(8);
    addOrder(age, transfer, rng);
    int lines = 1 + rng.below(3);
    for (int item = 1; item <= lines; ++item) {
      // Picks among ordinary and table products alike. seed.rows must not be empty, since an index
      // of 0 would then have no row.
      const ProductRow& r = seed.rows[static_cast<size_t>(rng.below(static_cast<int>(seed.rows.size())))];
      const DemoProduct& p = *r.product;
      // The largest quantity is 1 for a catalogue price above 500, 12 for a name that starts with
      // "OLEO" and 4 otherwise. The price is tested first, so an expensive oil still sells singly.
      int most = p.preco > 500 ? 1 : p.nome.rfind("OLEO", 0) == 0 ? 12 : 4;
      addLine(item, r, 1 + rng.below(most), transfer, rng);
    }
  }
}

}  // namespace schema::seed
