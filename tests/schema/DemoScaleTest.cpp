// The scaled demo catalogue: scale N adds N x 1 000 products and N x 10 000
// order lines to a store, codes that never clash with the demo's, a year of
// sales of the walk-through product; scale 0 adds nothing.
#include "schema/DemoCatalogueScale.h"

#include <gtest/gtest.h>

#include "db/Database.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoStores.h"
#include "support/StoreFixture.h"

namespace {

class DemoScaleTest : public testsupport::StoreTest {
 protected:
  std::string estroval = stores.storePath("ESTROVAL");

  long long count(const std::string& sql) const { return stores.queryInt(estroval, sql); }

  void seed(int scale) {
    db::Database database;
    database.setDatabaseName(estroval);
    database.params() = testsupport::adminParams();
    database.connect();
    schema::seedScaledCatalogue(database, schema::demoStoreIndex("ESTROVAL"), scale, platform::Date::today());
    database.disconnect();
  }
};

TEST_F(DemoScaleTest, ScaleTwoAddsItsProductsOrderLinesAndArrivals) {
  const long long products = count("select count(*) from Produtos where Codigo < 5000000");
  const long long lines = count("select count(*) from pedidos_produtos");
  const long long walk = count("select count(*) from pedidos_produtos where codigo_referencia = 1234567");
  const long long tabela = count("select count(*) from Tabela");
  seed(2);
  EXPECT_GT(count("select count(*) from Tabela"), tabela + 100);
  EXPECT_EQ(count("select count(*) from Produtos where Codigo < 5000000"), products + 2000);
  EXPECT_EQ(count("select count(*) from pedidos_produtos"), lines + 20000);
  // About one line in a hundred sells the walk-through product.
  EXPECT_GT(count("select count(*) from pedidos_produtos where codigo_referencia = 1234567"), walk + 100);
  // Every table product points to an ordinary product and every line to a product.
  EXPECT_EQ(count("select count(*) from Produtos t left join Produtos o on o.Codigo = t.Codigo_Referencia "
                  "where o.Codigo is null"),
            0);
  EXPECT_EQ(count("select count(*) from pedidos_produtos l left join Produtos p on p.Codigo = l.codigo "
                  "where p.Codigo is null"),
            0);
  EXPECT_GT(count("select count(*) from entradaresumo r join entradas e on e.codpro = r.id "
                  "and e.data = r.data and e.quant = r.quantidade where r.id >= 1000000"),
            1000);
  EXPECT_EQ(count("select count(*) from pedidos_mestre where data < current_date - 380"), 0);
}

TEST_F(DemoScaleTest, ScaleOneAddsItsThousandProductsAndScaleZeroNothing) {
  const long long products = count("select count(*) from Produtos where Codigo < 5000000");
  seed(0);
  EXPECT_EQ(count("select count(*) from Produtos where Codigo < 5000000"), products);
  seed(1);
  EXPECT_EQ(count("select count(*) from Produtos where Codigo < 5000000"), products + 1000);
  EXPECT_EQ(schema::scaledSize(0).products, 0);
  EXPECT_EQ(schema::scaledSize(1).products, 1000);
  EXPECT_EQ(schema::scaledSize(100).products, 100000);
  EXPECT_EQ(schema::scaledSize(100).orderLines, 1000000);
}

TEST_F(DemoScaleTest, AScaleBeyondTheCodeRangeIsRefused) {
  db::Database database;
  database.setDatabaseName(estroval);
  database.params() = testsupport::adminParams();
  database.connect();
  EXPECT_THROW(schema::seedScaledCatalogue(database, 4, schema::kMaxDemoScale + 1, platform::Date::today()),
               std::out_of_range);
}

}  // namespace
