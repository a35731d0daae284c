// A store's demo products: the rows of Produtos.
#include <string>

#include "db/Query.h"
#include "pricing/Commission.h"
#include "schema/DemoStoreSeed.h"

namespace schema::seed {
namespace {

// Uses the row's code with the product's name and class, so a table product is worked out under
// its own code.
double commission(const DemoProduct& p, int codigo) { return pricing::CalcularComissao(codigo, p.nome, p.classe); }

}  // namespace

// Runs one prepared insert for each row of seed.rows, ordinary and table products alike. Each pass
// sets every parameter, with an explicit null where there is no value, so nothing carries over
// from the row before. The work happens in seed.tra and is not committed here.
void insertProducts(const StoreSeed& seed) {
  db::Query q(seed.tra);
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
  for (const ProductRow& r : seed.rows) {
    const DemoProduct& p = *r.product;
    // Stores an empty text as null; used for the optional columns Site and Calc_Auto.
    auto text = [&](const char* name, const std::string& value) {
      if (value.empty()) q.param(name).setNull();
      else q.param(name).setString(value);
    };
    q.param("Codigo").setInt(r.codigo);
    // The ordinary product's code, which links a table product back to it. On an ordinary row it
    // equals Codigo.
    q.param("Codigo_Referencia").setInt(p.codigo);
    // "NR" stays for a row whose familyFirstCode matches no family in demoFamilies(); a table
    // product takes its family's tabela.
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
    // Array slots 0 to 5 become Bravon1 to Bravon6, so Bravon5 and Bravon6 hold the two counter
    // prices.
    for (int i = 0; i < 6; ++i)
      q.param("Bravon" + std::to_string(i + 1)).setDouble(r.prices.p[static_cast<size_t>(i)]);
    // Only the four price levels have a previous price, an outside-state price and a quantity; the
    // counter prices have none.
    for (int i = 0; i < 4; ++i) {
      double current = r.prices.p[static_cast<size_t>(i)];
      // The previous price is 4 percent below the current one: 102.00 gives 97.92.
      q.param("BravonAnt" + std::to_string(i + 1)).setDouble(round2(current * 0.96));
      // The price is 4 percent above the current one (102.00 gives 106.08) when the product has
      // outsideState set, and 0 otherwise.
      q.param("Lorandiva" + std::to_string(i + 1))
          .setDouble(p.outsideState ? round2(current * 1.04) : 0.0);
      q.param("Quant" + std::to_string(i + 1)).setInt(r.quant[static_cast<size_t>(i)]);
    }
    q.param("Cat").setInt(0);
    q.param("Custo_Filial").setDouble(r.costBranch);
    q.param("Custo_Saida").setDouble(r.costOutput);
    // Both this rate and the commission take r.codigo rather than p.codigo, as they can differ
    // between an ordinary product and its table products.
    q.param("Despesa").setDouble(expenseRate(p, r.codigo));
    q.param("Preco_Fabrica").setDouble(r.priceFactory);
    q.param("Obs").setNull();
    q.param("Desconto").setDouble(0);
    q.param("Comissao").setDouble(commission(p, r.codigo));
    // Only products of origin 1 carry a dollar rate. The entry rate rises by 0.01 with each store
    // index, so store 3 gets 5.15, while the calculated rate is 5.20 in every store.
    q.param("Dolar_Entrada").setDouble(p.origin == 1 ? 5.12 + seed.store * 0.01 : 0.0);
    q.param("Dolar_Entrada_Calculado").setDouble(p.origin == 1 ? 5.20 : 0.0);
    text("Site", p.site);
    text("Calc_Auto", p.calcAuto);
    q.execute();
  }
}

}  // namespace schema::seed
