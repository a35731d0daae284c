/*
 * Plants known sales for one product in a store's database and computes, straight from the tables,
 * the figures a footer can be checked against. Both sides count days back from today, so the
 * results don't depend on the date of the run.
 */
#include "FooterSales.h"

#include "platform/Date.h"
#include "workspace/NumberText.h"

namespace footertest {

void replaceSales(const testsupport::StoreFixture& stores, const std::string& database, long long reference,
                  const std::vector<Sale>& sales) {
  // Only the item lines go; their order headers stay, but without items they add nothing to the
  // joined sums below.
  stores.execute(database, "delete from pedidos_produtos where codigo_referencia = :r", {{"r", reference}});
  // Incremented before use: the first sale becomes order 900001, the second 900002, each with a
  // single item.
  int pedido = 900000;
  for (const Sale& s : sales) {
    ++pedido;
    stores.execute(database,
                   "insert into pedidos_mestre (pedido, data, tipo_pedido, cliente) values (:p, :d, :t, 'TESTE')",
                   {{"p", pedido}, {"d", platform::Date::today().addDays(-s.age)}, {"t", s.tipo}});
    stores.execute(database,
                   "insert into pedidos_produtos (cod_pedido, item, codigo, codigo_referencia, quantidade, "
                   "valor_unitario, custo, tipo_pagamento) values (:p, 1, :c, :r, :q, :v, :k, :pag)",
                   {{"p", pedido}, {"c", s.code}, {"r", reference}, {"q", s.quant}, {"v", s.price},
                    {"k", s.cost}, {"pag", s.pag}});
  }
}

StoreFigures figuresAt(const testsupport::StoreFixture& stores, const std::string& database, long long reference) {
  const testsupport::SqlParams params{{"r", reference}, {"d", platform::Date::today().addDays(-366)}};
  // The bound is inclusive, so a sale exactly 366 days old still counts.
  const std::string lines =
      " from pedidos_mestre m join pedidos_produtos p on p.cod_pedido = m.pedido "
      "where m.data >= :d and p.codigo_referencia = :r";
  StoreFigures f;
  // Only this sum leaves out transfers and codes from 9000000 up; value and margin include them.
  // With no matching rows, coalesce gives 0 instead of null.
  f.total366 = stores.queryDouble(database,
                                  "select coalesce(sum(p.quantidade), 0)" + lines +
                                      " and m.tipo_pedido <> 'TRANSFERENCIA' and p.codigo < 9000000",
                                  params);
  f.value366 = stores.queryDouble(database, "select coalesce(sum(p.quantidade * p.valor_unitario), 0)" + lines, params);
  // For example, 4000 units at 10.0 with a cost of 6.0 add 16000.
  f.margin366 = stores.queryDouble(
      database, "select coalesce(sum(p.quantidade * (p.valor_unitario - p.custo)), 0)" + lines, params);
  f.stock = stores.queryInt(database, "select Estoque_Atual from Produtos where Codigo = :r", {{"r", reference}});
  return f;
}

std::string money(double v) { return workspace::FormatNumber(v, "#,###,##0.00"); }
std::string quantity(double v) { return workspace::FormatNumber(v, "#,###,##0"); }

}  // namespace footertest
