/*
 * Rewrites one code's calculation and log rows with fixed values, deleting before each insert so
 * that a repeated call ends with the same rows. Every statement commits on its own through
 * StoreFixture::execute, so a failure midway leaves the earlier steps in the database.
 */
#include "support/HistoryRows.h"

namespace testsupport {

void writeHistoryRows(const StoreFixture& stores, const std::string& database, long long codigo) {
  using platform::Date;
  using platform::DateTime;
  stores.execute(database, "delete from Calculo where Codigo = :c", {{"c", codigo}});
  stores.execute(database,
                 "insert into Calculo (Codigo, Loja, Data, Hora, Usuario, Nota_Fiscal, Pedido, IPI, Frete, "
                 "ICM_Entrada, Valor_Fabrica, Custo_Saida, Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, "
                 "Vlr_BALCAO1, Vlr_BALCAO2, Lucro, Lancado) values (:c, 'PELUNDA', :data, :hora, 'MARIA', "
                 "1520.4, 1480, 10, 2.5, 12, 1665.5, 1890.25, 2350.1, 2450.5, 2500.75, 2550, 2695.55, 2744.56, "
                 "22.86, 'SIM')",
                 {{"c", codigo}, {"data", Date{2026, 3, 10}}, {"hora", DateTime{Date{2026, 3, 10}, 14, 5, 30, 0}}});
  // The trigger on Calculo logged the insert with the time of the test.
  stores.execute(database, "delete from log_calculo where codigo = :c", {{"c", codigo}});
  const char* const log = "insert into log_calculo (codigo, usuario, data_hora) values (:c, :u, :t)";
  // One second after the Calculo row's 14:05:30, so a lookup by exactly equal times would not pair
  // the two.
  stores.execute(database, log, {{"c", codigo}, {"u", "MARIA"}, {"t", DateTime{Date{2026, 3, 10}, 14, 5, 31, 0}}});
  stores.execute(database, log, {{"c", codigo}, {"u", "JOAO"}, {"t", DateTime{Date{2026, 1, 20}, 9, 0, 0, 0}}});
  stores.execute(database, log, {{"c", codigo}, {"u", "MARIA"}, {"t", DateTime{Date{2025, 11, 2}, 16, 30, 0, 0}}});
  // The table must exist already: a missing one makes this throw after the rows above were
  // committed.
  stores.execute(database, "delete from PRELVANTO_HISTORY where CODE = :c", {{"c", codigo}});
}

}  // namespace testsupport
