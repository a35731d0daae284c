#include "schema/DemoData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "persist/TablePrices.h"
#include "platform/DecimalText.h"
#include "pricing/Commission.h"
#include "pricing/CostBuildUp.h"
#include "pricing/CounterRule.h"
#include "pricing/PriceLevels.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoRng.h"
#include "schema/DemoStores.h"
#include "stores/ProductFamily.h"
#include "workspace/ProductKind.h"

namespace schema {
namespace {

using platform::Date;
using platform::DateTime;

using Rng = DemoRng;

// What the key of a generator is for, so that sequences do not repeat.
enum Salt : int { kStock = 1, kCalc, kCalcDay, kTable, kFlags, kOrder, kArrival, kQuant, kLog, kHistory };

// Demo amounts are kept at two decimals, as a two-decimal field shows them.
double round2(double x) { return platform::roundedShortestDecimal(x, 2); }

// Price level of each store against the main store.
constexpr std::array<double, kStoreCount> kStorePriceFactor{
    1.00, 1.02, 0.99, 1.01, 1.03, 0.98, 1.02, 1.04, 1.01, 0.97, 1.00, 1.02, 0.99};

struct Prices {
  std::array<double, 6> p{};
};

// The two counter prices as the store's rule derives them.
void counterPrices(Prices& prices, int storeIndex) {
  std::string_view store = kStores[storeIndex].code;
  double p2 = prices.p[1];
  switch (pricing::counterRuleOf(store)) {
    case pricing::CounterRule::ByFactor:
      prices.p[4] = round2(p2 * pricing::factorCounter(p2));
      prices.p[5] = round2(prices.p[4] * pricing::kCounterMarkupOfFactor);
      break;
    case pricing::CounterRule::FromLevels3And4:
      prices.p[4] = prices.p[2];
      prices.p[5] = prices.p[3];
      break;
    case pricing::CounterRule::FromLevel4:
      prices.p[4] = prices.p[3];
      prices.p[5] = round2(prices.p[4] * pricing::kCounterMarkupOfLevel4);
      break;
  }
}

Prices ordinaryPrices(const DemoProduct& product, int storeIndex) {
  Prices prices;
  double p2 = round2(product.preco * kStorePriceFactor[storeIndex]);
  prices.p[1] = p2;
  prices.p[0] = round2(p2 - p2 * 0.045);
  prices.p[2] = round2(p2 + p2 * 0.025);
  prices.p[3] = round2(p2 + p2 * 0.05);
  counterPrices(prices, storeIndex);
  return prices;
}

// The prices a save of the ordinary product gives its table product.
Prices tablePrices(const DemoProduct& product, const Prices& ordinary, int familyFirstCode) {
  const std::optional<stores::Family> family = stores::familyOf(familyFirstCode);
  if (!family) return ordinary;
  // The save run prices the 80 000 table after the 50 000 one, from its
  // level 2, when it priced both the 50 000 and the 70 000 table.
  std::optional<double> level2Of50000;
  if (*family == stores::Family::T80000 && (product.families & kFamily50000) && (product.families & kFamily70000))
    level2Of50000 = persist::PricesOfTable(stores::Family::T50000, ordinary.p, std::nullopt)[1];
  Prices prices;
  prices.p = persist::PricesOfTable(*family, ordinary.p, level2Of50000);
  for (double& v : prices.p) v = round2(v);
  return prices;
}

std::array<int, 4> tableQuantities(int familyFirstCode) {
  switch (familyFirstCode) {
    case stores::firstCode(stores::Family::T50000): return {3, 6, 12, 12};
    case stores::firstCode(stores::Family::T60000): return {10, 10, 10, 10};
    case stores::firstCode(stores::Family::T70000): return {2, 4, 6, 8};
    case stores::firstCode(stores::Family::T80000): return {5, 5, 5, 5};
    default: return {1, 1, 1, 1};
  }
}

// The expense percentage of a row's price table, as the save run takes it.
double expenseRate(const DemoProduct& p, int codigo) {
  workspace::ProductAttributes kind;
  workspace::ClassifyProduct(p.nome + " " + p.fabricante, p.nome, p.classId, kind);
  return pricing::DespesaTabela(std::string(stores::priceTableOf(codigo)), kind);
}

double commission(const DemoProduct& p, int codigo) { return pricing::CalcularComissao(codigo, p.nome, p.classe); }

// One row of Produtos as the store holds it.
struct ProductRow {
  const DemoProduct* product;
  int codigo;
  int familyFirstCode;  // 0 for the ordinary product
  Prices prices;
  std::array<int, 4> quant{};
  int estoque = 0;
  double costOutput = 0, costBranch = 0, priceFactory = 0;
};

const std::string kStore(stores::kStoreOfRecords);
const std::array<const char*, 3> kCalculators{"GERENTE", "COMPRADOR", "GERENTE"};
const std::array<const char*, 8> kClients{
    "CONSUMIDOR FINAL",        "OFICINA MOTO JÚNIOR",   "BICICLETARIA PEDAL FORTE",
    "JOSÉ APARECIDO DA SILVA", "MARIA DAS GRAÇAS LIMA", "MOTOBOY EXPRESSO LTDA",
    "CONSUMIDOR FINAL",        "AUTO ESCOLA DUAS RODAS"};
const std::array<const char*, 4> kSellers{"ANDRÉ", "PATRÍCIA", "MARCOS", "LUCIANA"};
const std::array<const char*, 6> kSuppliers{
    "DISTRIBUIDORA SÃO CRISTÓVÃO LTDA", "MOTOPEÇAS TRÊS RIOS",     "CICLO NORTE COMÉRCIO",
    "LUBRIFICANTES PARANÁ LTDA",        "ATACADO DUAS RODAS S.A.", "IMPORTADORA ZAPPETTA DO BRASIL"};

class Seeder {
 public:
  Seeder(db::Database& database, int storeIndex, Date today)
      : tra_(database), store_(storeIndex), today_(today) {}

  void run() {
    buildRows();
    tra_.start();
    insertProducts();
    insertTable();
    insertFlags();
    insertCalculations();
    insertSales();
    insertArrivals();
    tra_.commit();
  }

 private:
  db::Transaction tra_;
  int store_;
  Date today_;
  std::vector<ProductRow> rows_;  // ordinary products, each followed by its table products

  const ProductRow* row(int codigo) const {
    for (const ProductRow& r : rows_)
      if (r.codigo == codigo) return &r;
    return nullptr;
  }

  void buildRows() {
    for (const DemoProduct& p : demoCatalogue()) {
      Rng rng(store_, p.codigo, kStock);
      ProductRow ordinary{&p, p.codigo, 0, ordinaryPrices(p, store_)};
      ordinary.estoque = p.withoutStock || rng.chance(8) ? 0 : 1 + rng.below(60);
      ordinary.quant = {rng.chance(30) ? 10 : 0, 0, 0, 0};
      double p2 = ordinary.prices.p[1];
      ordinary.costOutput = round2(p2 * (0.66 + rng.below(10) / 100.0));
      ordinary.costBranch = round2(p2 * 0.61);
      ordinary.priceFactory = round2(p2 * 0.52);
      rows_.push_back(ordinary);
      for (const DemoFamilyInfo& family : demoFamilies()) {
        if (!(p.families & family.bit)) continue;
        ProductRow table{&p, tableProductCode(family.firstCode, p.codigo), family.firstCode,
                         tablePrices(p, ordinary.prices, family.firstCode)};
        counterPrices(table.prices, store_);
        if (family.firstCode == stores::firstCode(stores::Family::T90000)) table.prices = ordinary.prices;
        table.quant = tableQuantities(family.firstCode);
        double t2 = table.prices.p[1];
        table.costOutput = round2(t2 * 0.78);
        table.costBranch = ordinary.costBranch;
        table.priceFactory = ordinary.priceFactory;
        rows_.push_back(table);
      }
    }
  }

  void insertProducts() {
    db::Query q(tra_);
    q.setSql(
        "insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Fabricante, Tipo, Cor, "
        "Embalagem, Filo, Classe, Classe_Id, Origem_Produto, Cst_Icms, Cst_Pis, Ipi, Pis, Cofins, "
        "Estoque_Atual, Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6, BravonAnt1, "
        "BravonAnt2, BravonAnt3, BravonAnt4, Lorandiva1, Lorandiva2, Lorandiva3, Lorandiva4, "
        "Quant1, Quant2, Quant3, Quant4, Cat, Custo_Filial, Custo_Saida, Despesa, Preco_Fabrica, "
        "Obs, Desconto, Comissao, Dolar_Entrada, Dolar_Entrada_Calculado, Site, Calc_Auto) "
        "values (:Codigo, :Codigo_Referencia, :Tabela, :Nome, :Fabricante, :Tipo, :Cor, "
        ":Embalagem, :Filo, :Classe, :Classe_Id, :Origem_Produto, :Cst_Icms, :Cst_Pis, :Ipi, :Pis, "
        ":Cofins, :Estoque_Atual, :Bravon1, :Bravon2, :Bravon3, :Bravon4, :Bravon5, :Bravon6, "
        ":BravonAnt1, :BravonAnt2, :BravonAnt3, :BravonAnt4, :Lorandiva1, :Lorandiva2, "
        ":Lorandiva3, :Lorandiva4, :Quant1, :Quant2, :Quant3, :Quant4, :Cat, :Custo_Filial, "
        ":Custo_Saida, :Despesa, :Preco_Fabrica, :Obs, :Desconto, :Comissao, :Dolar_Entrada, "
        ":Dolar_Entrada_Calculado, :Site, :Calc_Auto)");
    for (const ProductRow& r : rows_) {
      const DemoProduct& p = *r.product;
      auto text = [&](const char* name, const std::string& value) {
        if (value.empty()) q.param(name).setNull();
        else q.param(name).setString(value);
      };
      q.param("Codigo").setInt(r.codigo);
      q.param("Codigo_Referencia").setInt(p.codigo);
      std::string tabela = "NR";
      for (const DemoFamilyInfo& f : demoFamilies())
        if (f.firstCode == r.familyFirstCode) tabela = f.tabela;
      q.param("Tabela").setString(tabela);
      q.param("Nome").setString(p.nome);
      q.param("Fabricante").setString(p.fabricante);
      q.param("Tipo").setString(p.tipo);
      q.param("Cor").setString(p.colour);
      q.param("Embalagem").setString(p.package);
      q.param("Filo").setString(p.filo);
      q.param("Classe").setString(p.classe);
      q.param("Classe_Id").setInt(p.classId);
      q.param("Origem_Produto").setInt(p.origin);
      q.param("Cst_Icms").setString(p.cstIcms);
      q.param("Cst_Pis").setString(p.cstPis);
      q.param("Ipi").setDouble(p.ipi);
      q.param("Pis").setDouble(p.pis);
      q.param("Cofins").setDouble(p.cofins);
      q.param("Estoque_Atual").setInt(r.estoque);
      for (int i = 0; i < 6; ++i)
        q.param("Bravon" + std::to_string(i + 1)).setDouble(r.prices.p[static_cast<size_t>(i)]);
      for (int i = 0; i < 4; ++i) {
        double current = r.prices.p[static_cast<size_t>(i)];
        q.param("BravonAnt" + std::to_string(i + 1)).setDouble(round2(current * 0.96));
        q.param("Lorandiva" + std::to_string(i + 1))
            .setDouble(p.outsideState ? round2(current * 1.04) : 0.0);
        q.param("Quant" + std::to_string(i + 1)).setInt(r.quant[static_cast<size_t>(i)]);
      }
      q.param("Cat").setInt(0);
      q.param("Custo_Filial").setDouble(r.costBranch);
      q.param("Custo_Saida").setDouble(r.costOutput);
      q.param("Despesa").setDouble(expenseRate(p, r.codigo));
      q.param("Preco_Fabrica").setDouble(r.priceFactory);
      q.param("Obs").setNull();
      q.param("Desconto").setDouble(0);
      q.param("Comissao").setDouble(commission(p, r.codigo));
      q.param("Dolar_Entrada").setDouble(p.origin == 1 ? 5.12 + store_ * 0.01 : 0.0);
      q.param("Dolar_Entrada_Calculado").setDouble(p.origin == 1 ? 5.20 : 0.0);
      text("Site", p.site);
      text("Calc_Auto", p.calcAuto);
      q.execute();
    }
  }

  void insertTable() {
    db::Query q(tra_);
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
      if (titulo) q.param("Titulo").setString(titulo);
      else q.param("Titulo").setNull();
      q.execute();
    };
    for (const ProductRow& r : rows_) {
      if (r.familyFirstCode == 0) continue;
      bool walkThrough = r.product->codigo == demo::kWalkThrough;
      bool inPromotion = walkThrough ? r.familyFirstCode == stores::firstCode(stores::Family::T50000) ||
                                           r.familyFirstCode == stores::firstCode(stores::Family::T80000) ||
                                           r.familyFirstCode == stores::firstCode(stores::Family::T90000)
                                     : Rng(store_, r.codigo, kTable).chance(40);
      if (!inPromotion) continue;
      for (const DemoFamilyInfo& f : demoFamilies())
        if (f.firstCode == r.familyFirstCode) insert(r, f.name, walkThrough ? nullptr : "PROMOCAO DO MES");
    }
    // Rows the ERP leaves behind: a row without table (removed by every save
    // run) and a product marked for a promotion by a batch run.
    if (const ProductRow* r = row(1107085)) insert(*r, "NULO", nullptr);
    if (const ProductRow* r = row(2202039)) insert(*r, "INDICAR", "CALCULO EM LOTE");
  }

  void insertFlags() {
    db::Query q(tra_);
    q.setSql(
        "insert into n_promocao (Produto, Flag1, Flag2, Flag3, Flag4, Flag5, Flag_Abc) "
        "values (:Produto, :Flag1, :Flag2, :Flag3, :Flag4, :Flag5, :Flag_Abc)");
    static const std::array<int, 5> flag1{0, 0, 1, 2, 5};
    static const std::array<int, 8> flag2{0, 0, 0, 0, 12, 12, 132, 450};
    static const std::array<int, 4> other{0, 0, 1, 3};
    static const std::array<const char*, 5> abc{"A", "B", "C", "", "B"};
    for (const DemoProduct& p : demoCatalogue()) {
      Rng rng(store_, p.codigo, kFlags);
      bool forced = p.codigo == demo::kWalkThrough || p.codigo == demo::kPromotionProtected;
      if (!forced && !rng.chance(60)) continue;
      int f1 = rng.pick(flag1), f2 = rng.pick(flag2);
      std::string classe = rng.pick(abc);
      if (p.codigo == demo::kWalkThrough) f1 = 0, f2 = 0, classe = "A";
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

  bool calculatedHere(const DemoProduct& p) const {
    std::string_view store = kStores[store_].code;
    if (p.codigo == demo::kWalkThrough) return store != "ESTROVAL";
    if (p.codigo == demo::kWithoutCalcAuto && store == "BRAVON") return false;
    return Rng(store_, p.codigo, kCalc).chance(55);
  }

  void insertCalculations() {
    db::Query calc(tra_);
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
    struct LogLine {
      int codigo;
      std::string usuario;
      DateTime when;
    };
    std::vector<LogLine> log;
    db::Query history(tra_);
    history.setSql(
        "insert into PRELVANTO_HISTORY (CODE, MOMENT, USER_NAME, ORIGIN, INVOICE, PURCHASE_ORDER, IPI, FREIGHT, "
        "ICMS_INPUT, FACTORY_VALUE, COST, MARGIN, PRICE1, PRICE2, PRICE3, PRICE4, PRICE5, PRICE6) values (:code, "
        ":moment, :user_name, :origin, :invoice, :purchase_order, :ipi, :freight, :icms_input, :factory_value, "
        ":cost, :margin, :price1, :price2, :price3, :price4, :price5, :price6)");
    for (const ProductRow& r : rows_) {
      const DemoProduct& p = *r.product;
      if (!calculatedHere(p)) continue;
      // The ordinary product and its table products are saved together.
      Rng day(store_, p.codigo, kCalcDay);
      Date data = today_.addDays(-(3 + day.below(150)));
      DateTime when{data, 8 + day.below(10), day.below(60), day.below(60), 0};
      std::string usuario = day.pick(kCalculators);
      bool imported = p.origin == 1;
      double icmInput = p.filo == "M" ? 0.0 : (store_ % 3 == 0 ? 12.0 : 7.0);
      double pedido = r.priceFactory, note = round2(pedido * 1.0);
      double vIpi = round2(pedido * p.ipi / 100), vIcme = round2(note * icmInput / 100);
      double freight = 3.0, vFrete = round2(pedido * freight / 100);
      double p2 = r.prices.p[1];
      double icmOutput = 18.0, vIcms = round2(p2 * icmOutput / 100);
      double vPis = round2(pedido * p.pis / 100), vCofins = round2(pedido * p.cofins / 100);
      double pisOutput = round2(p2 * p.pis / 100 - vPis);
      double cofinsOutput = round2(p2 * p.cofins / 100 - vCofins);
      double lucro = p2 == 0 ? 0 : round2(100 - r.costOutput * 100 / p2);
      DateTime none{Date{1900, 1, 1}};
      DateTime quoted{data.addDays(-10)};

      calc.param("Codigo").setInt(r.codigo);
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
      Rng past(store_, p.codigo, kHistory);
      for (int k = months; k >= 0; --k) {
        const double factor = k == 0 ? 1.0 : 1.0 - 0.011 * k + (past.below(9) - 4) / 1000.0;
        const DateTime at = k == 0 ? when
                                   : DateTime{data.addDays(-(30 * k + past.below(6))), 8 + past.below(10),
                                              past.below(60), past.below(60), 0};
        history.param("code").setInt(r.codigo);
        history.param("moment").setDateTime(at);
        history.param("user_name").setString(k == 0 ? usuario : past.pick(kCalculators));
        history.param("origin").setString(k == 0 || !past.chance(20) ? "SAVE" : "BATCH");
        history.param("invoice").setDouble(round2(note * factor));
        history.param("purchase_order").setDouble(round2(pedido * factor));
        history.param("ipi").setDouble(p.ipi);
        history.param("freight").setDouble(freight);
        history.param("icms_input").setDouble(icmInput);
        history.param("factory_value").setDouble(round2((pedido + vIpi + vFrete) * factor));
        history.param("cost").setDouble(round2(r.costOutput * factor));
        history.param("margin").setDouble(lucro);
        for (int i = 0; i < 6; ++i)
          history.param("price" + std::to_string(i + 1)).setDouble(round2(r.prices.p[static_cast<std::size_t>(i)] * factor));
        history.execute();
      }
      if (r.familyFirstCode == 0) {
        // Earlier calculations of the same product by others.
        Rng older(store_, p.codigo, kLog);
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
    db::Query clear(tra_);
    clear.setSql("delete from log_calculo");
    clear.execute();
    db::Query insert(tra_);
    insert.setSql(
        "insert into log_calculo (codigo, usuario, data_hora) values (:codigo, :usuario, "
        ":data_hora)");
    for (const LogLine& line : log) {
      insert.param("codigo").setInt(line.codigo);
      insert.param("usuario").setString(line.usuario);
      insert.param("data_hora").setDateTime(line.when);
      insert.execute();
    }
  }

  void insertSales() {
    db::Query order(tra_);
    order.setSql(
        "insert into pedidos_mestre (pedido, data, tipo_pedido, cliente, vendedor) "
        "values (:pedido, :data, :tipo_pedido, :cliente, :vendedor)");
    db::Query line(tra_);
    line.setSql(
        "insert into pedidos_produtos (cod_pedido, item, codigo, codigo_referencia, quantidade, "
        "valor_unitario, custo, tipo_pagamento) values (:cod_pedido, :item, :codigo, "
        ":codigo_referencia, :quantidade, :valor_unitario, :custo, :tipo_pagamento)");

    int pedido = 100000 + store_ * 10000;
    auto addOrder = [&](int age, bool transfer, Rng& rng) {
      ++pedido;
      order.param("pedido").setInt(pedido);
      order.param("data").setDate(today_.addDays(-age));
      order.param("tipo_pedido").setString(transfer ? "TRANSFERENCIA" : "VENDA");
      if (transfer) {
        order.param("cliente").setString(
            std::string(kStores[(store_ + 1 + rng.below(kStoreCount - 1)) % kStoreCount].code));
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
      double price = transfer ? r.costBranch
                              : round2(r.prices.p[1] * (1.0 - rng.below(4) / 100.0));
      line.param("valor_unitario").setDouble(price);
      line.param("custo").setDouble(transfer ? r.costBranch : r.costOutput);
      line.param("tipo_pagamento").setInt(transfer ? 0 : rng.chance(35) ? 1 : 2 + rng.below(3));
      line.execute();
    };

    // The walk-through product sells in every period of the footer.
    const ProductRow* walk = row(demo::kWalkThrough);
    static const std::array<int, 9> walkAges{2, 9, 25, 47, 88, 150, 200, 320, 372};
    for (size_t i = 0; i < walkAges.size() && walk; ++i) {
      Rng rng(store_, static_cast<int>(i), kOrder * 100);
      bool transfer = walkAges[i] == 200;
      addOrder(walkAges[i], transfer, rng);
      addLine(1, *walk, 1 + rng.below(3), transfer, rng);
      // A cash sale of its 90 000 table product.
      if (walkAges[i] == 9)
        if (const ProductRow* t90 = row(tableProductCode(stores::firstCode(stores::Family::T90000), demo::kWalkThrough)))
          addLine(2, *t90, 1, false, rng);
    }

    int orders = 420 + store_ * 7;
    for (int i = 0; i < orders; ++i) {
      Rng rng(store_, i, kOrder);
      int age = rng.below(380);
      bool transfer = rng.chance(8);
      addOrder(age, transfer, rng);
      int lines = 1 + rng.below(3);
      for (int item = 1; item <= lines; ++item) {
        const ProductRow& r = rows_[static_cast<size_t>(rng.below(static_cast<int>(rows_.size())))];
        const DemoProduct& p = *r.product;
        int most = p.preco > 500 ? 1 : p.nome.rfind("OLEO", 0) == 0 ? 12 : 4;
        addLine(item, r, 1 + rng.below(most), transfer, rng);
      }
    }
  }

  void insertArrivals() {
    db::Query input(tra_);
    input.setSql(
        "insert into entradas (codpro, data, quant, fornecedor, obs, nota_fiscal, valor_unitario) "
        "values (:codpro, :data, :quant, :fornecedor, :obs, :nota_fiscal, :valor_unitario)");
    db::Query summary(tra_);
    summary.setSql(
        "insert into entradaresumo (id, data, quantidade, estoque_anterior) "
        "values (:id, :data, :quantidade, :estoque_anterior)");
    int note = 20000 + store_ * 1000;
    for (const ProductRow& r : rows_) {
      const DemoProduct& p = *r.product;
      if (r.familyFirstCode != 0 || p.withoutStock) continue;
      Rng rng(store_, p.codigo, kArrival);
      if (p.codigo != demo::kWalkThrough && !rng.chance(80)) continue;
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
        input.param("data").setDate(today_.addDays(-*it));
        input.param("quant").setInt(quant);
        if (transfer) {
          input.param("fornecedor").setString("");
          input.param("obs").setString("TRANSFERÊNCIA DA LOJA BRAVON");
        } else {
          input.param("fornecedor").setString(rng.pick(kSuppliers));
          input.param("obs").setNull();
        }
        input.param("nota_fiscal").setString(std::to_string(++note));
        input.param("valor_unitario").setDouble(r.priceFactory);
        input.execute();
        last = *it;
        lastQuant = quant;
      }
      summary.param("id").setInt(p.codigo);
      summary.param("data").setDate(today_.addDays(-last));
      summary.param("quantidade").setInt(lastQuant);
      summary.param("estoque_anterior").setInt(std::max(0, r.estoque - lastQuant));
      summary.execute();
    }
  }
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

}  // namespace

void seedStore(db::Database& database, int storeIndex, const SeedOptions& options) {
  if (storeIndex < 0 || storeIndex >= kStoreCount)
    throw std::out_of_range("store index " + std::to_string(storeIndex));
  Seeder(database, storeIndex, options.today.value_or(Date::today())).run();
}

void seedSupport(db::Database& database, const std::string& demoUser) {
  struct Row {
    int id;
    const char* nome;
    std::string valor;
  };
  const std::vector<Row> rows{
      {1, kPermissionCalculation, "DEMO, GERENTE, COMPRADOR"},
      {2, kPermissionCalculation50000, "[DEMO] [GERENTE]"},
      {3, kPermissionCalculationNegative, "DEMO;GERENTE"},
      {0, kPermissionCalculationNegative, "COMPRADOR"},
      {4, kPermissionCalculationPromotions,
       std::string("PROMOCOES: [") + kPromotionsProtected + "], DEMO, GERENTE"},
      {10, "LOJA_PRINCIPAL", std::string(kStores[stores::kMainStore].code)},
  };
  db::Transaction tra(database);
  tra.start();
  db::Query q(tra);
  q.setSql("insert into Propriedade (ID, NOME, VALOR) values (:ID, :NOME, :VALOR)");
  for (const Row& row : rows) {
    q.param("ID").setInt(row.id);
    q.param("NOME").setString(row.nome);
    q.param("VALOR").setString(replaceAll(row.valor, "DEMO", demoUser));
    q.execute();
  }
  tra.commit();
}

}  // namespace schema
