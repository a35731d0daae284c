#include "TestProducts.h"

#include "support/StoreFixture.h"

namespace pricingtest {

namespace {

struct Row {
  int codigo, referencia;
  const char* nome;
  const char* fabricante;
  const char* filo;
  int classeId, origem;
  const char* cstIcms;
  double ipi, pis, cofins, despesa;
  double preco[6];
  double fora[4];
};

constexpr Row kRows[] = {
    {kNormal, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 17,
     {100, 105, 107.5, 110, 110, 115.5}, {101, 106, 108, 111}},
    {kLinhaM, kLinhaM, "PASTILHA FREIO TESTE", "ACME", "M", 110, 0, "00", 0, 0, 0, 17, {50, 52, 53, 54, 54, 56}, {}},
    {kLinhaM60, kLinhaM60, "CABO EMBREAGEM TESTE", "ACME", "M", 110, 0, "60", 0, 0, 0, 17, {20, 21, 22, 23, 23, 24}, {}},
    {kPneuM, kPneuM, "PNEU 90/90-18 TESTE", "ACME", "M", 200, 0, "60", 0, 0, 0, 15, {200, 210, 215, 220, 220, 230}, {}},
    {kCamaraM, kCamaraM, "CAMARA AR 18 TESTE", "ACME", "M", 220, 0, "60", 0, 0, 0, 15, {30, 31, 32, 33, 33, 35}, {}},
    {kPneuO, kPneuO, "PNEU ARO 26 TESTE", "ACME", "O", 210, 0, "60", 0, 1.65, 7.6, 15, {50, 52, 53, 54, 54, 56}, {}},
    {kGraxa, kGraxa, "GRAXA LITIO TESTE", "ACME", "O", 300, 0, "60", 0, 1.65, 7.6, 17, {25, 26, 27, 28, 28, 29}, {}},
    {kBikeUsada, kBikeUsada, "BICICLETA USADA TESTE", "ACME", "B", 1016, 0, "00", 0, 1.65, 7.6, 10,
     {400, 420, 430, 440, 440, 460}, {}},
    {kImportado, kImportado, "AMORTECEDOR GAS TESTE", "ACME", "M", 110, 1, "00", 15, 0, 0, 17,
     {450, 470, 480, 490, 490, 510}, {}},
    {kTinta, kTinta, "TINTA SPRAY TESTE", "ACME", "M", 400, 0, "00", 5, 0, 0, 17, {25, 26, 27, 28, 28, 29}, {}},
    {kBicicleta, kBicicleta, "BICICLETA ARO 29 TESTE", "ACME", "B", 500, 0, "00", 10, 1.65, 7.6, 15,
     {1200, 1250, 1280, 1300, 1300, 1350}, {}},
    {kPneuBicicleta, kPneuBicicleta, "PNEU BICICLETA ARO 20 TESTE", "ACME", "O", 210, 0, "60", 0, 1.65, 7.6, 15,
     {40, 42, 43, 44, 44, 46}, {}},
    {kVipal, kVipal, "BANDA RODAGEM TESTE", "VIPAL", "O", 200, 0, "00", 0, 1.65, 7.6, 17,
     {100, 105, 107.5, 110, 110, 115.5}, {}},
    {kTabela50, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 13,
     {97, 98, 99, 100, 100, 105}, {91, 92, 93, 94}},
    {kTabela60, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 14,
     {96, 97, 98, 99, 99, 104}, {81, 82, 83, 84}},
    {kTabela70, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 15,
     {90, 95, 96, 97, 97, 102}, {71, 72, 73, 74}},
    {kTabela80, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 15,
     {93, 94, 95, 96, 96, 101}, {61, 62, 63, 64}},
    {kTabela90, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 17,
     {92, 93, 94, 95, 95, 100}, {51, 52, 53, 54}},
    {kTabela70Vipal, kVipal, "BANDA RODAGEM TESTE", "VIPAL", "O", 200, 0, "00", 0, 1.65, 7.6, 15,
     {90, 95, 96, 97, 97, 102}, {}},
    {kTabela80Vipal, kVipal, "BANDA RODAGEM TESTE", "VIPAL", "O", 200, 0, "00", 0, 1.65, 7.6, 15,
     {93, 94, 95, 96, 96, 101}, {}},
    {kUltimo50, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 13,
     {96.5, 97.5, 98, 99, 99, 104}, {95, 96, 97, 98}},
    {kForaDasFaixas, kNormal, "FAROL LED TESTE", "ACME", "O", 120, 0, "00", 10, 1.65, 7.6, 11,
     {91.5, 92.5, 93, 94, 94, 99}, {55, 56, 57, 58}},
    {kPromo132, kPromo132, "PASTILHA PROMO TESTE", "ACME", "M", 110, 0, "00", 0, 0, 0, 17,
     {50, 52, 53, 54, 54, 56}, {}},
    {kTabela50Promo132, kPromo132, "PASTILHA PROMO TESTE", "ACME", "M", 110, 0, "00", 0, 0, 0, 13,
     {48, 49, 50, 51, 51, 53}, {}},
};

}  // namespace

void insertTestProducts(const testsupport::StoreFixture& stores, const std::string& path) {
  for (const Row& r : kRows) {
    stores.execute(path,
                   "insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Fabricante, Tipo, Embalagem, "
                   "Filo, Classe, Classe_Id, Origem_Produto, Cst_Icms, Cst_Pis, Ipi, Pis, Cofins, Despesa, "
                   "Estoque_Atual, Bravon1, Bravon2, Bravon3, Bravon4, Bravon5, Bravon6, "
                   "Lorandiva1, Lorandiva2, Lorandiva3, Lorandiva4, Site, Calc_Auto) values "
                   "(:codigo, :ref, :tabela, :nome, :fabricante, 'TESTE', 'UN', :filo, 'TESTE', :classeId, "
                   ":origem, :cst, '01', :ipi, :pis, :cofins, :despesa, 5, :p1, :p2, :p3, :p4, :p5, :p6, "
                   ":f1, :f2, :f3, :f4, 'N', 'NAO')",
                   {{"codigo", r.codigo},
                    {"ref", r.referencia},
                    {"tabela", r.codigo < 5000000 ? "NR" : std::to_string(r.codigo / 100000).substr(0, 1) + "0"},
                    {"nome", r.nome},
                    {"fabricante", r.fabricante},
                    {"filo", r.filo},
                    {"classeId", r.classeId},
                    {"origem", r.origem},
                    {"cst", r.cstIcms},
                    {"ipi", r.ipi},
                    {"pis", r.pis},
                    {"cofins", r.cofins},
                    {"despesa", r.despesa},
                    {"p1", r.preco[0]},
                    {"p2", r.preco[1]},
                    {"p3", r.preco[2]},
                    {"p4", r.preco[3]},
                    {"p5", r.preco[4]},
                    {"p6", r.preco[5]},
                    {"f1", r.fora[0]},
                    {"f2", r.fora[1]},
                    {"f3", r.fora[2]},
                    {"f4", r.fora[3]}});
  }
  stores.execute(path, "insert into N_Promocao (Produto, Flag1, Flag2) values (:p, 0, 132)", {{"p", kPromo132}});
}

void grantTables(const testsupport::StoreFixture& stores, const std::string& path, const std::string& user) {
  const auto tables = stores.query(path,
                                   "select trim(rdb$relation_name) as nome from rdb$relations "
                                   "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
  for (const auto& t : tables) stores.execute(path, "grant all on " + t.asString("nome") + " to " + user);
}

}  // namespace pricingtest
