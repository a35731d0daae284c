/*
 * Fills a store database with a fixed set of products for the pricing tests. A constexpr table
 * holds one record per product; a single parameterised insert runs once for each record, and one
 * promotion row follows. Ordinary products carry their own code in Codigo_Referencia, while table
 * products carry the code of the ordinary product they belong to, which is how the two are tied
 * together. Columns that are the same for all the products are literals in the SQL. Everything
 * runs in one transaction, so the rows count only once the commit at the end is reached.
 */
#include "TestProducts.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/StoreFixture.h"

namespace pricingtest {

namespace {

// The arrays go to numbered columns in order: preco[0] to preco[5] become Bravon1 to Bravon6,
// fora[0] to fora[3] become Lorandiva1 to Lorandiva4. An empty {} for fora gives four zeros, not
// nulls. The strings are pointers to literals, so the record owns nothing.
struct Row {
  int codigo, reference;
  const char* nome;
  const char* fabricante;
  const char* filo;
  int classId, origin;
  const char* cstIcms;
  double ipi, pis, cofins, despesa;
  double preco[6];
  double fora[4];
};

// The first two columns differ just for the table products: {kTable50, kNormal, ...} is a product
// of its own that refers to kNormal. Such a row repeats the name, maker, line and tax rates of its
// reference and has its own expense rate and prices.
constexpr Row kRows[] = {
    {kNormal, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 17,
     {100, 105, 107.5, 110, 110, 115.5}, {101, 106, 108, 111}},
    {kLineM, kLineM, "PASTILHA FREIO TESTE", "ACME", "M", 110, 0, "00", 0, 0, 0, 17, {50, 52, 53, 54, 54, 56}, {}},
    {kLineM60, kLineM60, "CABO EMBREAGEM TESTE", "ACME", "M", 110, 0, "60", 0, 0, 0, 17, {20, 21, 22, 23, 23, 24}, {}},
    {kTyreM, kTyreM, "PNEU 90/90-18 TESTE", "ACME", "M", 200, 0, "60", 0, 0, 0, 15, {200, 210, 215, 220, 220, 230}, {}},
    {kCamaraM, kCamaraM, "CAMARA AR 18 TESTE", "ACME", "M", 220, 0, "60", 0, 0, 0, 15, {30, 31, 32, 33, 33, 35}, {}},
    {kTyreO, kTyreO, "PNEU ARO 26 TESTE", "ACME", "O", 210, 0, "60", 0, 1.65, 7.6, 15, {50, 52, 53, 54, 54, 56}, {}},
    {kGrease, kGrease, "GRAXA LITIO TESTE", "ACME", "O", 300, 0, "60", 0, 1.65, 7.6, 17, {25, 26, 27, 28, 28, 29}, {}},
    {kUsedBike, kUsedBike, "BICICLETA USADA TESTE", "ACME", "B", 1016, 0, "00", 0, 1.65, 7.6, 10,
     {400, 420, 430, 440, 440, 460}, {}},
    {kImported, kImported, "AMORTECEDOR GAS TESTE", "ACME", "M", 110, 1, "00", 15, 0, 0, 17,
     {450, 470, 480, 490, 490, 510}, {}},
    {kPaint, kPaint, "TINTA SPRAY TESTE", "ACME", "M", 400, 0, "00", 5, 0, 0, 17, {25, 26, 27, 28, 28, 29}, {}},
    {kBicycle, kBicycle, "BICICLETA ARO 29 TESTE", "ACME", "B", 500, 0, "00", 10, 1.65, 7.6, 15,
     {1200, 1250, 1280, 1300, 1300, 1350}, {}},
    {kTyreBicycle, kTyreBicycle, "PNEU BICICLETA ARO 20 TESTE", "ACME", "O", 210, 0, "60", 0, 1.65, 7.6, 15,
     {40, 42, 43, 44, 44, 46}, {}},
    {kVipal, kVipal, "BANDA RODAGEM TESTE", "VIPAL", "O", 200, 0, "00", 0, 1.65, 7.6, 17,
     {100, 105, 107.5, 110, 110, 115.5}, {}},
    {kTable50, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 13,
     {97, 98, 99, 100, 100, 105}, {91, 92, 93, 94}},
    {kTable60, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 14,
     {96, 97, 98, 99, 99, 104}, {81, 82, 83, 84}},
    {kTable70, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 15,
     {90, 95, 96, 97, 97, 102}, {71, 72, 73, 74}},
    {kTable80, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 15,
     {93, 94, 95, 96, 96, 101}, {61, 62, 63, 64}},
    {kTable90, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 17,
     {92, 93, 94, 95, 95, 100}, {51, 52, 53, 54}},
    {kTable70Vipal, kVipal, "BANDA RODAGEM TESTE", "VIPAL", "O", 200, 0, "00", 0, 1.65, 7.6, 15,
     {90, 95, 96, 97, 97, 102}, {}},
    {kTable80Vipal, kVipal, "BANDA RODAGEM TESTE", "VIPAL", "O", 200, 0, "00", 0, 1.65, 7.6, 15,
     {93, 94, 95, 96, 96, 101}, {}},
    {kLast50, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 13,
     {96.5, 97.5, 98, 99, 99, 104}, {95, 96, 97, 98}},
    {kOutsideOfRanges, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 11,
     {91.5, 92.5, 93, 94, 94, 99}, {55, 56, 57, 58}},
    {kPromo132, kPromo132, "PASTILHA PROMO TESTE", "ACME", "M", 110, 0, "00", 0, 0, 0, 17,
     {50, 52, 53, 54, 54, 56}, {}},
    {kTabela50Promo132, kPromo132, "PASTILHA PROMO TESTE", "ACME", "M", 110, 0, "00", 0, 0, 0, 13,
     {48, 49, 50, 51, 51, 53}, {}},
};

}  // namespace

// The fixture argument is unnamed because only the static params() of its class is used; the
// database is chosen by the path alone.
void insertTestProducts(const testsupport::StoreFixture&, const std::string& path) {
  // One transaction for all the rows: a commit per row costs a disk flush.
  db::Database database;
  database.params() = testsupport::StoreFixture::params();
  database.setDatabaseName(path);
  database.connect();
  db::Transaction tra(database);
  tra.start();
  db::Query q(tra);
  q.setSql(
      "insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Fabricante, Tipo, Embalagem, "
      "Filo, Classe, Classe_Id, Origem_Produto, Cst_Icms, Cst_Pis, Ipi, Pis, Cofins, Despesa, "
      "Estoque_Atual, Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6, "
      "Lorandiva1, Lorandiva2, Lorandiva3, Lorandiva4, Site, Calc_Auto) values "
      "(:codigo, :ref, :tabela, :nome, :fabricante, 'TESTE', 'UN', :filo, 'TESTE', :classeId, "
      ":origem, :cst, '01', :ipi, :pis, :cofins, :despesa, 5, :p1, :p2, :p3, :p4, :p5, :p6, "
      ":f1, :f2, :f3, :f4, 'N', 'NAO')");
  // The statement is set once and run per row. Each turn sets all the row's parameters again, so
  // no value is carried over from the product before.
  for (const Row& r : kRows) {
    q.param("codigo").setInt(r.codigo);
    q.param("ref").setInt(r.reference);
    // Below 5 000 000 the product belongs to no table family and gets "NR". Above that, the
    // integer division keeps the millions digit: 5000001 and 5999999 both give "50", 9999999 gives
    // "90".
    q.param("tabela").setString(r.codigo < 5000000 ? "NR" : std::to_string(r.codigo / 1000000) + "0");
    q.param("nome").setString(r.nome);
    q.param("fabricante").setString(r.fabricante);
    q.param("filo").setString(r.filo);
    q.param("classeId").setInt(r.classId);
    q.param("origem").setInt(r.origin);
    q.param("cst").setString(r.cstIcms);
    q.param("ipi").setDouble(r.ipi);
    q.param("pis").setDouble(r.pis);
    q.param("cofins").setDouble(r.cofins);
    q.param("despesa").setDouble(r.despesa);
    // The index is zero-based and the parameter names count from one, so preco[0] fills :p1.
    for (int i = 0; i < 6; ++i) q.param("p" + std::to_string(i + 1)).setDouble(r.preco[i]);
    for (int i = 0; i < 4; ++i) q.param("f" + std::to_string(i + 1)).setDouble(r.fora[i]);
    q.execute();
  }
  // Only kPromo132 gets a promotion row, not its table product 5000003. Setting new SQL replaces
  // the insert above, so this must come after the loop.
  q.setSql("insert into N_Promocao (Produto, Flag1, Flag2) values (:p, 0, 132)");
  q.param("p").setInt(kPromo132);
  q.execute();
  // An error in one of the inserts leaves the function before this line, so a partial set is never
  // committed.
  tra.commit();
  database.disconnect();
}

}  // namespace pricingtest
