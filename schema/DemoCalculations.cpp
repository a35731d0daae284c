// A store's earlier demo calculations: the Calculo records, their
// log_calculo lines and the price history (PRELVANTO_HISTORY).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/Query.h"
#include "schema/DemoStores.h"
#include "schema/DemoStoreSeed.h"
#include "stores/StoreRegistry.h"

namespace schema::seed {
namespace {

// Seeds the calculations a store has already made, in three tables that must agree with each
// other. For each row chosen, one Calculo record is derived from the product's rates and the row's
// prices, and the same user and moment go into the price history and the log. Log lines wait in
// memory until the Calculo inserts are done, because log_calculo is emptied after them. Draws are
// keyed by the product's own code, so rows that share a product also share its date, time and
// user.
const std::string kStore(stores::kStoreOfRecords);
// GERENTE is listed twice so that an even pick returns it two times in three.
const std::array<const char*, 3> kCalculators{"GERENTE", "COMPRADOR", "GERENTE"};

// The two fixed products are settled before the draw: kWalkThrough is calculated in every store
// but ESTROVAL, and kWithoutCalcAuto never in BRAVON, though elsewhere it takes the 55 percent
// draw like the others. Keying by p.codigo gives the same answer for every row of one product, so
// a family is calculated as a whole or not at all.
bool calculatedHere(const StoreSeed& seed, const DemoProduct& p) {
  std::string_view store = kStores[seed.store].code;
  if (p.codigo == demo::kWalkThrough) return store != "ESTROVAL";
  if (p.codigo == demo::kWithoutCalcAuto && store == "BRAVON") return false;
  return Rng(seed.store, p.codigo, kCalc).chance(55);
}

}  // namespace

void insertCalculations(const StoreSeed& seed) {
  db::Query calc(seed.tra);
  calc.setSql(
      "insert into Calculo (Codigo, Loja, Data, Hora, Usuario, Dt_Entrada, Nota_Fiscal, IPI, "
      "Frete, Pedido, Vlr_Frete, ICM_Entrada, CAT, ICM_Saida, Despesa, Custo_Saida, Lucro, "
      "Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, Vlr_Balcao1, Vlr_Balcao2, Lancado, "
      "Vlr_IPI, Vlr_ICME, Substituicao, Pis, Cofins, Valor_Fabrica, Vlr_Filial, Vlr_ICMS, "
      "Vlr_PIS, Vlr_Cofins, Pis_Saida, Vlr_Financeiro, Cofins_Saida, IPI_Saida, Vlr_IPI_Saida, "
      "dola_negociado, dola_calculado, dola_pago, dola_recalculado, dola_dt_negociado, "
      "dola_dt_calculado, dola_dt_pago, dola_dt_recalculado) values (:Codigo, :Loja, :Data, "
      ":Hora, :Usuario, :Dt_Entrada, :Nota_Fiscal, :IPI, :Frete, :Pedido, :Vlr_Frete, "
      ":ICM_Entrada, :CAT, :ICM_Saida, :Despesa, :Custo_Saida, :Lucro, :Vlr_AVista, :Vlr_30dd, "
      ":Vlr_3060dd, :Vlr_306090dd, :Vlr_Balcao1, :Vlr_Balcao2, :Lancado, :Vlr_IPI, :Vlr_ICME, "
      ":Substituicao, :Pis, :Cofins, :Valor_Fabrica, :Vlr_Filial, :Vlr_ICMS, :Vlr_PIS, "
      ":Vlr_Cofins, :Pis_Saida, :Vlr_Financeiro, :Cofins_Saida, :IPI_Saida, :Vlr_IPI_Saida, "
      ":dola_negociado, :dola_calculado, :dola_pago, :dola_recalculado, :dola_dt_negociado, "
      ":dola_dt_calculado, :dola_dt_pago, :dola_dt_recalculado)");
  // One line for log_calculo, held back until the table has been cleared.
  struct LogLine {
    int codigo;
    std::string usuario;
    DateTime when;
  };
  std::vector<LogLine> log;
  db::Query history(seed.tra);
  history.setSql(
      "insert into PRELVANTO_HISTORY (CODE, MOMENT, USER_NAME, ORIGIN, INVOICE, PURCHASE_ORDER, IPI, FREIGHT, "
      "ICMS_INPUT, FACTORY_VALUE, COST, MARGIN, PRICE1, PRICE2, PRICE3, PRICE4, PRICE5, PRICE6) values (:code, "
      ":moment, :user_name, :origin, :invoice, :purchase_order, :ipi, :freight, :icms_input, :factory_value, "
      ":cost, :margin, :price1, :price2, :price3, :price4, :price5, :price6)");
  for (const ProductRow& r : seed.rows) {
    const DemoProduct& p = *r.product;
    if (!calculatedHere(seed, p)) continue;
    // The ordinary product and its table products are saved together.
    Rng day(seed.store, p.codigo, kCalcDay);
    // From 3 to 152 days before today.
    Date data = seed.today.addDays(-(3 + day.below(150)));
    // Braces evaluate left to right, so the draws fill hour, minute and second in that order; the
    // hour falls between 8 and 17.
    DateTime when{data, 8 + day.below(10), day.below(60), day.below(60), 0};
    std::string usuario = day.pick(kCalculators);
    bool imported = p.origin == 1;
    // Filo "M" has no input rate; otherwise stores 0, 3, 6 and so on use 12 percent and the rest
    // 7.
    double icmInput = p.filo == "M" ? 0.0 : (seed.store % 3 == 0 ? 12.0 : 7.0);
    double pedido = r.priceFactory, note = round2(pedido * 1.0);
    // Rates are percentages, and each amount is rounded to be stored by itself: an order value of
    // 200 with IPI 5 gives 10.00, and freight at 3 percent gives 6.00, so Valor_Fabrica below
    // becomes 216.00.
    double vIpi = round2(pedido * p.ipi / 100), vIcme = round2(note * icmInput / 100);
    double freight = 3.0, vFrete = round2(pedido * freight / 100);
    // The second price, saved as Vlr_30dd, is the base of the output taxes and of the margin.
    double p2 = r.prices.p[1];
    double icmOutput = 18.0, vIcms = round2(p2 * icmOutput / 100);
    double vPis = round2(pedido * p.pis / 100), vCofins = round2(pedido * p.cofins / 100);
    // Output tax less the input tax already counted: at 2 percent, a price of 300 on an order
    // value of 200 gives 6 - 4 = 2.00. It goes negative when the price is below the order value.
    double pisOutput = round2(p2 * p.pis / 100 - vPis);
    double cofinsOutput = round2(p2 * p.cofins / 100 - vCofins);
    // The margin is a percentage of the price, not of the cost: cost 80 at price 100 gives 20. A
    // zero price would divide by zero, so it yields 0.
    double lucro = p2 == 0 ? 0 : round2(100 - r.costOutput * 100 / p2);
    // Products that are not imported store this date in the dola_dt columns instead of null.
    DateTime none{Date{1900, 1, 1}};
    DateTime quoted{data.addDays(-10)};

    // The record carries the row's own code, while the draws above use the product's.
    calc.param("Codigo").setInt(r.codigo);
    // Loja is the same constant whichever store is being seeded.
    calc.param("Loja").setString(kStore);
    calc.param("Data").setDate(data);
    calc.param("Hora").setDateTime(when);
    calc.param("Usuario").setString(usuario);
    calc.param("Dt_Entrada").setDate(data.addDays(-2));
    calc.param("Nota_Fiscal").setDouble(note);
    calc.param("IPI").setDouble(p.ipi);
    calc.param("Frete").setDouble(freight);
    calc.param("Pedido").setDouble(pedido);
    calc.param("Vlr_Frete").setDouble(vFrete);
    calc.param("ICM_Entrada").setDouble(icmInput);
    calc.param("CAT").setInt(0);
    calc.param("ICM_Saida").setDouble(icmOutput);
    calc.param("Despesa").setDouble(expenseRate(p, r.codigo));
    calc.param("Custo_Saida").setDouble(r.costOutput);
    calc.param("Lucro").setDouble(lucro);
    calc.param("Vlr_AVista").setDouble(r.prices.p[0]);
    calc.param("Vlr_30dd").setDouble(r.prices.p[1]);
    calc.param("Vlr_3060dd").setDouble(r.prices.p[2]);
    calc.param("Vlr_306090dd").setDouble(r.prices.p[3]);
    calc.param("Vlr_Balcao1").setDouble(r.prices.p[4]);
    calc.param("Vlr_Balcao2").setDouble(r.prices.p[5]);
    calc.param("Lancado").setString("SIM");
    calc.param("Vlr_IPI").setDouble(vIpi);
    calc.param("Vlr_ICME").setDouble(vIcme);
    calc.param("Substituicao").setDouble(0);
    calc.param("Pis").setDouble(p.pis);
    calc.param("Cofins").setDouble(p.cofins);
    calc.param("Valor_Fabrica").setDouble(round2(pedido + vIpi + vFrete));
    calc.param("Vlr_Filial").setDouble(r.costBranch);
    calc.param("Vlr_ICMS").setDouble(vIcms);
    calc.param("Vlr_PIS").setDouble(vPis);
    calc.param("Vlr_Cofins").setDouble(vCofins);
    calc.param("Pis_Saida").setDouble(pisOutput);
    calc.param("Vlr_Financeiro").setDouble(0);
    calc.param("Cofins_Saida").setDouble(cofinsOutput);
    calc.param("IPI_Saida").setDouble(p.ipi);
    calc.param("Vlr_IPI_Saida").setDouble(round2(p2 * p.ipi / 100));
    calc.param("dola_negociado").setDouble(imported ? 5.05 : 0.0);
    calc.param("dola_calculado").setDouble(imported ? 5.12 : 0.0);
    calc.param("dola_pago").setDouble(imported ? 5.09 : 0.0);
    calc.param("dola_recalculado").setDouble(imported ? 5.20 : 0.0);
    // The four dates run forward to the calculation: 10, 5 and 3 days before it, then the day
    // itself.
    calc.param("dola_dt_negociado").setDateTime(imported ? quoted : none);
    calc.param("dola_dt_calculado").setDateTime(imported ? DateTime{data.addDays(-5)} : none);
    calc.param("dola_dt_pago").setDateTime(imported ? DateTime{data.addDays(-3)} : none);
    calc.param("dola_dt_recalculado").setDateTime(imported ? DateTime{data} : none);
    calc.execute();

    log.push_back({r.codigo, usuario, when});
    // The price history: this calculation, and for an ordinary product a
    // year of monthly ones before it, the cost a little lower the further
    // back, the prices keeping the margin.
    const int months = r.familyFirstCode == 0 ? 12 : 0;
    Rng past(seed.store, p.codigo, kHistory);
    for (int k = months; k >= 0; --k) {
      // Twelve months back the factor lies between 0.864 and 0.872. The jitter spans 0.008 at
      // most, less than the monthly step of 0.011, so the factor still rises with every month
      // towards the present.
      const double factor = k == 0 ? 1.0 : 1.0 - 0.011 * k + (past.below(9) - 4) / 1000.0;
      // The extra 0 to 5 days cannot reorder months that are 30 days apart, so entries go in
      // oldest first.
      const DateTime at = k == 0 ? when
                                 : DateTime{data.addDays(-(30 * k + past.below(6))), 8 + past.below(10),
                                            past.below(60), past.below(60), 0};
      history.param("code").setInt(r.codigo);
      history.param("moment").setDateTime(at);
      history.param("user_name").setString(k == 0 ? usuario : past.pick(kCalculators));
      // The last entry, k == 0, is always SAVE and makes no draw; about one in five earlier ones
      // is BATCH.
      history.param("origin").setString(k == 0 || !past.chance(20) ? "SAVE" : "BATCH");
      history.param("invoice").setDouble(round2(note * factor));
      history.param("purchase_order").setDouble(round2(pedido * factor));
      history.param("ipi").setDouble(p.ipi);
      history.param("freight").setDouble(freight);
      history.param("icms_input").setDouble(icmInput);
      history.param("factory_value").setDouble(round2((pedido + vIpi + vFrete) * factor));
      history.param("cost").setDouble(round2(r.costOutput * factor));
      // Cost and prices shrink by the same factor, so the margin stays as it is apart from
      // rounding: 80 on 100 and 69.60 on 87.00 are both 20.
      history.param("margin").setDouble(lucro);
      // Parameter numbers run one ahead of the array index: price1 takes p[0].
      for (int i = 0; i < 6; ++i)
        history.param("price" + std::to_string(i + 1)).setDouble(round2(r.prices.p[static_cast<std::size_t>(i)] * factor));
      history.execute();
    }
    if (r.familyFirstCode == 0) {
      // Earlier calculations of the same product by others.
      Rng older(seed.store, p.codigo, kLog);
      // None to two earlier lines, which go to the log only and have no Calculo or history row.
      // They fall 30 to 49 and 60 to 79 days before the current one, so they never share a day.
      int earlier = older.below(3);
      for (int i = 1; i <= earlier; ++i) {
        DateTime before{data.addDays(-(30 * i + older.below(20))), 8 + older.below(10),
                        older.below(60), older.below(60), 0};
        log.push_back({r.codigo, older.pick(kCalculators), before});
      }
    }
  }

  // The trigger on Calculo stamped every row with the time of seeding;
  // the demo's log tells the calculation dates instead.
  db::Query clear(seed.tra);
  // There is no where clause, so this empties the whole table; it has to run after the last
  // Calculo insert and before the collected lines go in.
  clear.setSql("delete from log_calculo");
  clear.execute();
  db::Query insert(seed.tra);
  insert.setSql(
      "insert into log_calculo (codigo, usuario, data_hora) values (:codigo, :usuario, "
      ":data_hora)");
  // Lines go in as collected, a product's current calculation before its earlier ones, so
  // insertion order is not date order.
  for (const LogLine& line : log) {
    insert.param("codigo").setInt(line.codigo);
    insert.param("usuario").setString(line.usuario);
    insert.param("data_hora").setDateTime(line.when);
    insert.execute();
  }
}

}  // namespace schema::seed
