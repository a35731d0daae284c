/*
 * Fills a store database with a reproducible bulk of generated products, sales and arrivals.
 * seedScaledCatalogue checks its arguments, runs one ScaledSeeder and then refreshes the index
 * statistics. The seeder first builds its codes and prices in memory, and the insert methods then
 * read those vectors, so the codes must exist before a row is written. One Batches object is
 * shared by the insert methods and commits as the row count grows. Random values come from
 * sequences keyed by store, product or order number and a salt, so one record's values do not
 * depend on how many draws another made.
 */
#include "schema/DemoCatalogueScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/DecimalText.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoRng.h"
#include "schema/DemoStores.h"
#include "stores/ProductFamily.h"
#include "stores/StoreRegistry.h"

namespace schema {
namespace {

using platform::Date;

// The scaled catalogue's sequences, apart from the demo data's of the same
// keys.
struct Rng : DemoRng {
  Rng(int a, int b, int c) : DemoRng(a, b, c, 0x5CA1Eull) {}
};

// The third key of Rng. Products, calculations and arrivals are all keyed by store and product
// code, and only the salt keeps their sequences apart. Inserting a name before the last one
// renumbers those after it and so changes the rows they generate.
enum Salt : int { kProduct = 11, kOrder, kArrival, kCalc };

constexpr int kRowsPerCommit = 4000;
constexpr int kProductsPerScale = 1000;
constexpr int kLinesPerScale = 10000;
// Generated orders are numbered from here; the demo's stay below 230 000.
constexpr int kFirstOrder = 1000000;
// Written as Loja in the Tabela and Calculo rows, whichever store is being filled.
const std::string kStore(stores::kStoreOfRecords);

double round2(double x) { return platform::roundedShortestDecimal(x, 2); }

// Commits the rows of a long fill every kRowsPerCommit rows.
class Batches {
 public:
  // The transaction is started here, so the insert methods can build their queries on it at once.
  explicit Batches(db::Database& database) : tra_(database) { tra_.start(); }
  db::Transaction& transaction() { return tra_; }
  void row() {
    // Counts rows of all tables together: the 4 000th, 8 000th and so on end a batch. The same
    // transaction object is restarted, because the queries built on it stay in use across commits.
    if (++rows_ % kRowsPerCommit != 0) return;
    tra_.commit();
    tra_.start();
  }
  // Commits the last, usually partial, batch. Without this call the rows since the last full batch
  // would stay uncommitted.
  void finish() { tra_.commit(); }

 private:
  db::Transaction tra_;
  long rows_ = 0;
};

// The pattern of a generated product. The value "M" in filo also selects the tax codes and rates
// in addProduct and the ICM_Entrada of a calculation; preco is the base to which buildCodes adds a
// random amount.
struct Part {
  const char* nome;
  const char* tipo;
  const char* fabricante;
  const char* filo;
  const char* classe;
  int classId;
  double preco;
};

// Product k takes entry k % 16, both in buildCodes for the price and in insertProducts for the
// texts. Both places must keep the same rule, or names and prices would come from different parts.
const std::array<Part, 16> kParts{{
    {"ROLAMENTO RODA", "ROLAMENTO", "FERRONI", "M", "MOTO PECAS", 110, 21.90},
    {"JUNTA TAMPA", "MOTOR", "QUIRAL", "M", "MOTO PECAS", 110, 12.50},
    {"RETENTOR BENGALA", "SUSPENSAO", "BRAXEL", "M", "MOTO PECAS", 110, 18.90},
    {"CABO ACELERADOR", "CABO", "FERRONI", "M", "MOTO PECAS", 110, 22.90},
    {"PARAFUSO COROA JOGO", "TRANSMISSAO", "FERRONI", "M", "MOTO PECAS", 110, 9.90},
    {"LAMPADA PISCA 12V", "ELETRICA", "QUIRAL", "O", "MOTO PECAS", 110, 4.90},
    {"ESPELHO RETROVISOR", "ACESSORIO", "ZAPPETTA", "O", "MOTO ACESSORIOS", 120, 27.90},
    {"PROTETOR CARTER", "ACESSORIO", "ZAPPETTA", "O", "MOTO ACESSORIOS", 120, 89.90},
    {"PNEU ARO 14 CITY", "PNEU", "RODANOVA", "M", "PNEUS", 200, 139.00},
    {"CAMARA AR ARO 17", "CAMARA", "RODANOVA", "M", "CAMARAS", 220, 29.90},
    {"OLEO 2T MISTURA 500ML", "LUBRIFICANTE", "LUBRIVANTE", "O", "LUBRIFICANTES", 300, 19.90},
    {"TINTA SPRAY VERMELHO", "TINTA", "CORAMIX", "M", "TINTAS", 400, 26.90},
    {"RAIO ACO ARO 20 JOGO", "RODA", "GIRAFLEX", "O", "BIKE PECAS", 530, 29.90},
    {"MANOPLA BIKE PAR", "ACESSORIO", "VELOMAR", "O", "BIKE ACESSORIOS", 540, 15.90},
    {"CORRENTE BIKE SIMPLES", "CORRENTE", "GIRAFLEX", "O", "BIKE PECAS", 530, 32.90},
    {"SELIM INFANTIL", "SELIM", "PEDALUX", "O", "BIKE PECAS", 530, 39.90},
}};
const std::array<const char*, 6> kModels{{"CG 160", "FAN 125", "BIZ 125", "XRE 300", "TITAN 150", "POP 110"}};
const std::array<const char*, 4> kClients{
    {"CONSUMIDOR FINAL", "OFICINA MOTO JÚNIOR", "BICICLETARIA PEDAL FORTE", "MOTOBOY EXPRESSO LTDA"}};
const std::array<const char*, 4> kSellers{{"ANDRÉ", "PATRÍCIA", "MARCOS", "LUCIANA"}};
const std::array<const char*, 4> kSuppliers{{"DISTRIBUIDORA SÃO CRISTÓVÃO LTDA", "MOTOPEÇAS TRÊS RIOS",
                                                "CICLO NORTE COMÉRCIO", "ATACADO DUAS RODAS S.A."}};
// Families of the table products, by the product's number.
const std::array<int, 4> kTableFamilies{{static_cast<int>(stores::firstCode(stores::Family::T50000)),
                                          static_cast<int>(stores::firstCode(stores::Family::T60000)),
                                          static_cast<int>(stores::firstCode(stores::Family::T70000)),
                                          static_cast<int>(stores::firstCode(stores::Family::T80000))}};

// One generated product row (ordinary or table product).
struct Row {
  int codigo;
  // The product's own code for an ordinary product, the ordinary product's code for a table
  // product.
  int reference;
  double preco;  // 30-day price
  double custo;  // output cost
};

// Good for one run: buildCodes appends to the vectors, so a second call would add a second set of
// codes.
class ScaledSeeder {
 public:
  ScaledSeeder(db::Database& database, int store, int scale, Date today)
      : database_(database), store_(store), scale_(scale), today_(today) {}

  // The vectors stay unchanged after buildCodes, which lets pickLine hand out references into
  // them.
  void run() {
    buildCodes();
    Batches batches(database_);
    insertProducts(batches);
    insertSales(batches);
    insertArrivals(batches);
    batches.finish();
  }

 private:
  db::Database& database_;
  int store_, scale_;
  Date today_;
  std::vector<Row> ordinary_;  // generated ordinary products
  // In the same order as their ordinary products, which insertProducts relies on to pair the two
  // lists in one pass.
  std::vector<Row> tables_;    // their table products
  std::vector<Row> walk_;      // the walk-through product and its table products

  // Ordinary codes over the four ordinary millions, with last six digits
  // that no demo product has.
  void buildCodes() {
    // Only the last six digits are compared, because tableProductCode keeps just those: 1 234 567
    // and 2 234 567 would both give 5 234 567. A tail is therefore used once over all four
    // millions.
    std::set<int> used;
    for (const DemoProduct& p : demoCatalogue()) used.insert(p.codigo % 1000000);
    const int count = scaledSize(scale_).products;
    ordinary_.reserve(static_cast<size_t>(count));
    int tail = 0;
    for (int k = 0; k < count; ++k) {
      do ++tail;
      while (used.count(tail));
      // A seventh digit would carry into the next million and break the code ranges.
      if (tail > 999999) throw std::out_of_range("demo scale " + std::to_string(scale_));
      // Keyed without the store, so a product starts from the same base price in every store and
      // differs only by the factor below.
      Rng rng(k, 0, kProduct);
      const Part& part = kParts[static_cast<size_t>(k) % kParts.size()];
      // Store 0 gets 1.00, store 3 gets 1.03, and store 5 would start again at 1.00.
      const double factor = 1.0 + (store_ % 5) * 0.01;
      // Adds 0.0 to 39.9 to the part's price. With a base of 21.90, a draw of 100 and store 2:
      // (21.90 + 10.0) x 1.02 = 32.538, stored as 32.54, with a cost of 32.54 x 0.68 = 22.13.
      const double preco = round2((part.preco + rng.below(400) / 10.0) * factor);
      // The millions rotate with k while the tail keeps rising: with tails 1 to 5 free, the codes
      // run 1 000 001, 2 000 002, 3 000 003, 4 000 004, 1 000 005. The list is thus not in code
      // order.
      ordinary_.push_back({(1 + k % 4) * 1000000 + tail, 0, preco, round2(preco * 0.68)});
      ordinary_.back().reference = ordinary_.back().codigo;
      // Every fifth product gets a table product, and k / 5 rotates the family: k = 0 takes the 50
      // 000 family, 5 the 60 000, 10 the 70 000, 15 the 80 000, and 20 the 50 000 again. With
      // tails 1 to 6 free, k = 5 is 2 000 006 and its table product 6 000 006.
      if (k % 5 == 0) {
        const int family = kTableFamilies[static_cast<size_t>(k / 5) % kTableFamilies.size()];
        const double p = round2(preco * 0.92);
        tables_.push_back({tableProductCode(family, ordinary_.back().codigo), ordinary_.back().codigo, p,
                           round2(p * 0.78)});
      }
    }
    // The walk-through product's rows as the demo prices them do not matter
    // here: sales carry their own price.
    walk_.push_back({demo::kWalkThrough, demo::kWalkThrough, 179.90, 122.30});
    // These rows are never inserted as products here; they only give pickLine codes to sell, and
    // the product rows themselves belong to the demo data.
    for (const DemoFamilyInfo& f : demoFamilies())
      walk_.push_back({tableProductCode(f.firstCode, demo::kWalkThrough), demo::kWalkThrough,
                       f.firstCode == stores::firstCode(stores::Family::T90000) ? 179.90 : 164.50, 128.00});
  }

  // Goes through the ordinary products once and writes, with each, its table product, promotion
  // row, calculation and flags where it has them. The four statements are set up once, outside the
  // loop.
  void insertProducts(Batches& batches) {
    db::Query produto(batches.transaction());
    produto.setSql(
        "insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Fabricante, Tipo, Cor, Embalagem, "
        "Filo, Classe, Classe_Id, Origem_Produto, Cst_Icms, Cst_Pis, Ipi, Pis, Cofins, Estoque_Atual, "
        "Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6, Quant1, Quant2, Quant3, Quant4, "
        "Custo_Filial, Custo_Saida, Despesa, Preco_Fabrica, Comissao, Site, Calc_Auto) values (:Codigo, "
        ":Codigo_Referencia, :Tabela, :Nome, :Fabricante, :Tipo, :Cor, :Embalagem, :Filo, :Classe, "
        ":Classe_Id, :Origem_Produto, :Cst_Icms, :Cst_Pis, :Ipi, :Pis, :Cofins, :Estoque_Atual, :Bravon1, "
        ":Bravon2, :Bravon3, :Bravon4, :Bravon5, :Bravon6, :Quant1, :Quant2, :Quant3, :Quant4, "
        ":Custo_Filial, :Custo_Saida, :Despesa, :Preco_Fabrica, :Comissao, :Site, :Calc_Auto)");
    db::Query tabela(batches.transaction());
    tabela.setSql(
        "insert into Tabela (Codigo, Promocao, CodRef, Loja, Valor1, Valor2, Valor3, Valor4, Quant1, "
        "Quant2, Quant3, Quant4, Classe, Nome, Filo, Titulo) values (:Codigo, :Promocao, :CodRef, :Loja, "
        ":Valor1, :Valor2, :Valor3, :Valor4, :Quant1, :Quant2, :Quant3, :Quant4, :Classe, :Nome, :Filo, "
        "'PROMOCAO DO MES')");
    db::Query calculation(batches.transaction());
    calculation.setSql(
        "insert into Calculo (Codigo, Loja, Data, Usuario, Dt_Entrada, Nota_Fiscal, Pedido, IPI, Frete, "
        "ICM_Entrada, ICM_Saida, Despesa, Custo_Saida, Lucro, Vlr_AVista, Vlr_30dd, Vlr_3060dd, "
        "Vlr_306090dd, Valor_Fabrica, Lancado) values (:Codigo, :Loja, :Data, :Usuario, :Dt_Entrada, "
        ":Nota_Fiscal, :Pedido, :IPI, :Frete, :ICM_Entrada, :ICM_Saida, :Despesa, :Custo_Saida, :Lucro, "
        ":Vlr_AVista, :Vlr_30dd, :Vlr_3060dd, :Vlr_306090dd, :Valor_Fabrica, 'SIM')");
    db::Query flags(batches.transaction());
    flags.setSql(
        "insert into n_promocao (Produto, Flag1, Flag2, Flag3, Flag4, Flag5, Flag_Abc) "
        "values (:Produto, :Flag1, :Flag2, 0, 0, 0, :Flag_Abc)");

    // Index of the next table product not yet written. As tables_ follows the order of ordinary_,
    // comparing one entry is enough; if either list were reordered, table products would be
    // skipped without an error.
    size_t nextTable = 0;
    for (size_t k = 0; k < ordinary_.size(); ++k) {
      const Row& r = ordinary_[k];
      const Part& part = kParts[k % kParts.size()];
      // Keyed by store and code, so stock and flags differ between stores. The order of draws
      // matters: stock, then two in addProduct, then those of the table product and the flags. A
      // draw added in between changes the later values of this product, but not those of other
      // products.
      Rng rng(store_, r.codigo, kProduct);
      const std::string nome = std::string(part.nome) + " " + kModels[k % kModels.size()] + " " +
                               std::to_string(k + 1);
      // About one product in ten has no stock; the others have 1 to 80.
      const int estoque = rng.chance(10) ? 0 : 1 + rng.below(80);
      addProduct(produto, r, "NR", nome, part, estoque, rng);
      batches.row();
      if (nextTable < tables_.size() && tables_[nextTable].reference == r.codigo) {
        const Row& t = tables_[nextTable++];
        // Integer division drops the last six digits: 6 000 006 gives 6 000 000. From that come
        // Tabela "60" (divided by 100 000) and Promocao "60000" (divided by 100), the forms used
        // in DemoFamilyInfo.
        const int family = t.codigo / 1000000 * 1000000;
        // A table product is written with no stock of its own. The text behind c_str() lives only
        // until this call ends, so addProduct must not keep the pointer.
        addProduct(produto, t, std::to_string(family / 100000).c_str(), nome, part, 0, rng);
        batches.row();
        // Only about 40 percent of the table products get a promotion row; the rest exist in
        // Produtos alone.
        if (rng.chance(40)) {
          tabela.param("Codigo").setInt(t.codigo);
          tabela.param("Promocao").setString(std::to_string(family / 100));
          tabela.param("CodRef").setInt(r.codigo);
          tabela.param("Loja").setString(kStore);
          for (int i = 1; i <= 4; ++i) {
            tabela.param("Valor" + std::to_string(i)).setDouble(t.preco);
            // The 70 000 family gets rising quantities 2, 4, 6 and 8; the other families get 5 at
            // each step. The price is the same at all four.
            tabela.param("Quant" + std::to_string(i)).setInt(family == stores::firstCode(stores::Family::T70000) ? 2 * i : 5);
          }
          tabela.param("Classe").setString(part.classe);
          tabela.param("Nome").setString(nome);
          tabela.param("Filo").setString(part.filo);
          tabela.execute();
          batches.row();
        }
      }
      if (k % 2 == 0) {
        // A sequence of its own, so the draws for the calculation do not shift the flags drawn
        // from rng further down.
        Rng day(store_, r.codigo, kCalc);
        // Between 3 and 302 days before today, with the goods' entry date set two days earlier.
        const Date data = today_.addDays(-(3 + day.below(300)));
        const double pedido = round2(r.preco * 0.52);
        calculation.param("Codigo").setInt(r.codigo);
        calculation.param("Loja").setString(kStore);
        calculation.param("Data").setDate(data);
        calculation.param("Usuario").setString(day.chance(50) ? "GERENTE" : "COMPRADOR");
        calculation.param("Dt_Entrada").setDate(data.addDays(-2));
        calculation.param("Nota_Fiscal").setDouble(pedido);
        calculation.param("Pedido").setDouble(pedido);
        calculation.param("IPI").setDouble(0);
        calculation.param("Frete").setDouble(3);
        calculation.param("ICM_Entrada").setDouble(std::string(part.filo) == "M" ? 0.0 : 7.0);
        calculation.param("ICM_Saida").setDouble(18);
        calculation.param("Despesa").setDouble(17);
        calculation.param("Custo_Saida").setDouble(r.custo);
        // Margin as a percentage of the 30-day price. With a price of 32.54 and a cost of 22.13 it
        // is 100 - 68.01 = 31.99.
        calculation.param("Lucro").setDouble(round2(100 - r.custo * 100 / r.preco));
        // The factors 0.955, 1, 1.025 and 1.05 are those addProduct uses for Bravon1 to Bravon4,
        // so the calculation agrees with the prices on the product row. Change them in both
        // places.
        calculation.param("Vlr_AVista").setDouble(round2(r.preco * 0.955));
        calculation.param("Vlr_30dd").setDouble(r.preco);
        calculation.param("Vlr_3060dd").setDouble(round2(r.preco * 1.025));
        calculation.param("Vlr_306090dd").setDouble(round2(r.preco * 1.05));
        calculation.param("Valor_Fabrica").setDouble(round2(pedido * 1.03));
        calculation.execute();
        batches.row();
      }
      if (k % 3 == 0) {
        // Zero is listed twice, which makes it as likely as the other two values together.
        static const std::array<int, 4> flag2{0, 0, 12, 132};
        static const std::array<const char*, 4> abc{"A", "B", "C", ""};
        flags.param("Produto").setInt(r.codigo);
        flags.param("Flag1").setInt(rng.below(3));
        flags.param("Flag2").setInt(rng.pick(flag2));
        flags.param("Flag_Abc").setString(rng.pick(abc));
        flags.execute();
        batches.row();
      }
    }
  }

  // Writes one Produtos row, ordinary or table product alike. It takes two draws from the caller's
  // rng, for Site and Calc_Auto, and leaves it to the caller to count the row with batches.row().
  void addProduct(db::Query& q, const Row& r, const char* tabela, const std::string& nome, const Part& part,
                  int estoque, Rng& rng) {
    // One condition drives all the tax fields, so codes and rates stay consistent: "M" gives CST
    // "60" and "04" with zero rates, any other line "00" and "01" with IPI 5, PIS 1.65 and Cofins
    // 7.6.
    const bool monofasico = std::string(part.filo) == "M";
    q.param("Codigo").setInt(r.codigo);
    q.param("Codigo_Referencia").setInt(r.reference);
    q.param("Tabela").setString(tabela);
    q.param("Nome").setString(nome);
    q.param("Fabricante").setString(part.fabricante);
    q.param("Tipo").setString(part.tipo);
    q.param("Cor").setString("");
    q.param("Embalagem").setString("PC");
    q.param("Filo").setString(part.filo);
    q.param("Classe").setString(part.classe);
    q.param("Classe_Id").setInt(part.classId);
    q.param("Origem_Produto").setInt(0);
    q.param("Cst_Icms").setString(monofasico ? "60" : "00");
    q.param("Cst_Pis").setString(monofasico ? "04" : "01");
    q.param("Ipi").setDouble(monofasico ? 0 : 5);
    q.param("Pis").setDouble(monofasico ? 0 : 1.65);
    q.param("Cofins").setDouble(monofasico ? 0 : 7.6);
    q.param("Estoque_Atual").setInt(estoque);
    const double p2 = r.preco;
    // Bravon1 to Bravon6 in order, with the 30-day price second. A price of 100.00 gives 95.50,
    // 100.00, 102.50, 105.00, 105.00 and 110.00.
    const std::array<double, 6> prices{round2(p2 * 0.955), p2, round2(p2 * 1.025), round2(p2 * 1.05),
                                       round2(p2 * 1.05), round2(p2 * 1.1)};
    for (int i = 0; i < 6; ++i) q.param("Bravon" + std::to_string(i + 1)).setDouble(prices[static_cast<size_t>(i)]);
    for (int i = 1; i <= 4; ++i) q.param("Quant" + std::to_string(i)).setInt(stores::isOrdinary(r.codigo) ? 0 : 5);
    q.param("Custo_Filial").setDouble(round2(p2 * 0.61));
    q.param("Custo_Saida").setDouble(r.custo);
    q.param("Despesa").setDouble(17);
    q.param("Preco_Fabrica").setDouble(round2(p2 * 0.52));
    q.param("Comissao").setDouble(5);
    q.param("Site").setString(rng.chance(20) ? "S" : "N");
    q.param("Calc_Auto").setString(rng.chance(10) ? "NAO" : "SIM");
    q.execute();
  }

  void insertSales(Batches& batches) {
    db::Query order(batches.transaction());
    order.setSql(
        "insert into pedidos_mestre (pedido, data, tipo_pedido, cliente, vendedor) "
        "values (:pedido, :data, :tipo_pedido, :cliente, :vendedor)");
    db::Query line(batches.transaction());
    line.setSql(
        "insert into pedidos_produtos (cod_pedido, item, codigo, codigo_referencia, quantidade, "
        "valor_unitario, custo, tipo_pagamento) values (:cod_pedido, :item, :codigo, "
        ":codigo_referencia, :quantidade, :valor_unitario, :custo, :tipo_pagamento)");
    const int lines = scaledSize(scale_).orderLines;
    int written = 0;
    // The target is a number of lines, not of orders, so the count of orders depends on the draws.
    // Each order has its own sequence, keyed by its number.
    for (int pedido = kFirstOrder; written < lines; ++pedido) {
      Rng rng(store_, pedido, kOrder);
      const bool transfer = rng.chance(8);
      order.param("pedido").setInt(pedido);
      order.param("data").setDate(today_.addDays(-rng.below(380)));
      order.param("tipo_pedido").setString(transfer ? "TRANSFERENCIA" : "VENDA");
      // A transfer names the next store in the list as its client, and the last store wraps round
      // to the first.
      order.param("cliente").setString(transfer ? std::string(kStores[(store_ + 1) % kStoreCount].code)
                                                : std::string(rng.pick(kClients)));
      order.param("vendedor").setString(rng.pick(kSellers));
      order.execute();
      batches.row();
      // One to three items, cut to what is still missing so the total is exact: with 2 lines left
      // and a draw of 3, the order gets 2. The loop condition leaves at least one line, so no
      // order is empty.
      const int items = std::min(1 + rng.below(3), lines - written);
      for (int item = 1; item <= items; ++item, ++written) {
        const Row& r = pickLine(rng);
        const int most = r.preco > 500 ? 1 : 4;
        line.param("cod_pedido").setInt(pedido);
        line.param("item").setInt(item);
        line.param("codigo").setInt(r.codigo);
        line.param("codigo_referencia").setInt(r.reference);
        line.param("quantidade").setInt(1 + rng.below(most));
        // Transfers go at 90 percent of cost, sales at 0 to 3 percent below the price: 100.00
        // becomes 97.00 at most discount.
        line.param("valor_unitario").setDouble(transfer ? round2(r.custo * 0.9)
                                                        : round2(r.preco * (1.0 - rng.below(4) / 100.0)));
        line.param("custo").setDouble(r.custo);
        // Transfers take 0, about 35 percent of the sales 1, and the rest 2, 3 or 4.
        line.param("tipo_pagamento").setInt(transfer ? 0 : rng.chance(35) ? 1 : 2 + rng.below(3));
        line.execute();
        batches.row();
      }
    }
  }

  // One line in a hundred sells the walk-through product or one of its
  // table products; the rest an ordinary product or a table product.
  const Row& pickLine(Rng& rng) {
    if (rng.chance(1)) return walk_[static_cast<size_t>(rng.below(static_cast<int>(walk_.size())))];
    // The 15 percent apply to what the first test left over, so about 14.85 percent of all lines
    // sell a table product and about 84.15 percent an ordinary one.
    if (!tables_.empty() && rng.chance(15)) return tables_[static_cast<size_t>(rng.below(static_cast<int>(tables_.size())))];
    return ordinary_[static_cast<size_t>(rng.below(static_cast<int>(ordinary_.size())))];
  }

  void insertArrivals(Batches& batches) {
    db::Query input(batches.transaction());
    input.setSql(
        "insert into entradas (codpro, data, quant, fornecedor, obs, nota_fiscal, valor_unitario) "
        "values (:codpro, :data, :quant, :fornecedor, :obs, :nota_fiscal, :valor_unitario)");
    db::Query summary(batches.transaction());
    summary.setSql(
        "insert into entradaresumo (id, data, quantidade, estoque_anterior) "
        "values (:id, :data, :quantidade, :estoque_anterior)");
    // Runs on over all products, so no two arrivals written here share a note number; the first is
    // 500001.
    int note = 500000;
    for (const Row& r : ordinary_) {
      Rng rng(store_, r.codigo, kArrival);
      if (!rng.chance(70)) continue;
      const int count = 1 + rng.below(3);
      // Age in days, lowered by 1 to 110 for each arrival, so dates move forward. The 120 days per
      // arrival exceed the largest step and keep every date in the past: with count 2 and the
      // lowest start, 245, two steps of 110 give 135 and 25.
      int age = 5 + rng.below(120) + 120 * count;
      int quant = 0;
      for (int i = 0; i < count; ++i) {
        age -= 1 + rng.below(110);
        quant = 5 + rng.below(40);
        const bool withoutSupplier = rng.chance(5);
        input.param("codpro").setInt(r.codigo);
        input.param("data").setDate(today_.addDays(-age));
        input.param("quant").setInt(quant);
        input.param("fornecedor").setString(withoutSupplier ? "" : rng.pick(kSuppliers));
        // obs is set on both paths because the same query serves every row.
        if (withoutSupplier) input.param("obs").setString("TRANSFERÊNCIA DA LOJA BRAVON");
        else input.param("obs").setNull();
        input.param("nota_fiscal").setString(std::to_string(++note));
        input.param("valor_unitario").setDouble(round2(r.preco * 0.52));
        input.execute();
        batches.row();
      }
      // One summary per product with arrivals. age and quant still hold the last pass of the loop,
      // which is the newest arrival; estoque_anterior is a plain draw from 0 to 29, unrelated to
      // Estoque_Atual.
      summary.param("id").setInt(r.codigo);
      summary.param("data").setDate(today_.addDays(-age));
      summary.param("quantidade").setInt(quant);
      summary.param("estoque_anterior").setInt(rng.below(30));
      summary.execute();
      batches.row();
    }
  }
};

}  // namespace

// Scale 3 gives 3 000 products and 30 000 lines. The upper limit is not checked here but in
// seedScaledCatalogue.
ScaledSize scaledSize(int scale) {
  if (scale <= 0) return {};
  return {scale * kProductsPerScale, scale * kLinesPerScale};
}

void seedScaledCatalogue(db::Database& database, int storeIndex, int scale, Date today) {
  // Comes before the other checks, so with scale 0 even a bad store index returns quietly.
  if (scale <= 0) return;
  if (scale > kMaxDemoScale) throw std::out_of_range("demo scale " + std::to_string(scale));
  if (storeIndex < 0 || storeIndex >= kStoreCount)
    throw std::out_of_range("store index " + std::to_string(storeIndex));
  ScaledSeeder(database, storeIndex, scale, today).run();
  // Must follow run(), whose final commit makes the rows visible to the separate transaction used
  // there.
  recomputeIndexStatistics(database);
}

void recomputeIndexStatistics(db::Database& database) {
  db::Transaction tra(database);
  tra.start();
  // The names are collected first, so the query on the system table is gone before the first
  // statistics statement runs.
  std::vector<std::string> indexes;
  {
    db::Query q(tra);
    // trim removes the blank padding of the name column, which would otherwise end up inside the
    // quoted identifier. A NULL system flag counts as 0, so such an index is included.
    q.setSql("select trim(rdb$index_name) as name from rdb$indices where coalesce(rdb$system_flag, 0) = 0");
    for (q.open(); !q.eof(); q.next()) indexes.push_back(q.field("name").asString());
  }
  // The names come from the database's own catalogue, quoted as identifiers.
  for (const std::string& name : indexes) {
    std::string quoted = "\"";
    // An identifier cannot be passed as a parameter, so it goes into the text with its inner
    // quotes doubled: A"B becomes "A""B".
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    db::Query q(tra);
    q.setSql("set statistics index " + quoted);
    q.execute();
  }
  tra.commit();
}

}  // namespace schema
