// The promotion panel as a person uses it: boxes ticked and cleared with
// the mouse, the couplings of the 80000 table, the switch "Entrar nas
// Promoções", the code labels; Tabela read back from the store database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "promotions/PersonClicks.h"
#include "promotions/PromotionPanel.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace promotionstest {
namespace {

namespace demo = schema::demo;
using testperson::clickWithMouse;
using testsupport::MainWindow;

// Runs against the main store's database. A product counts as ticked when its table product has a
// row in Tabela, so the tests set those rows before loading and count them afterwards.
class PromotionPanel : public testsupport::StoreTest {
 protected:
  std::string bravon = stores.mainStorePath();

  // Takes every table product of the reference code out of Tabela, then
  // puts the given ones in.
  void tableWith(long long reference, const std::vector<std::pair<long long, const char*>>& rows) {
    // The products are found through Codigo_Referencia and not through CodRef of Tabela, so a row
    // with a missing or different CodRef is removed too.
    stores.execute(bravon, "delete from Tabela where Codigo in (select Codigo from Produtos where Codigo_Referencia = :r)",
                   {{"r", reference}});
    for (auto [codigo, promocao] : rows)
      stores.execute(bravon, "insert into Tabela (Codigo, Promocao, CodRef, Loja) values (:c, :p, :r, 'PELUNDA')",
                     {{"c", codigo}, {"p", promocao}, {"r", reference}});
  }
  // A missing row gives an empty string, so comparing with "50000" checks the presence of the row
  // and its promotion at once.
  std::string promotionOf(long long codigo) {
    auto rows = stores.query(bravon, "select Promocao from Tabela where Codigo = :c", {{"c", codigo}});
    return rows.empty() ? "" : rows[0].asString("Promocao");
  }
  // Selects by the same reference as the delete in tableWith(), so 0 means that no table product
  // of the reference is left, whatever its family.
  long long rowsOf(long long reference) {
    return stores.queryInt(
        bravon, "select count(*) from Tabela where Codigo in (select Codigo from Produtos where Codigo_Referencia = :r)",
        {{"r", reference}});
  }
};

// One click on the 50000 box must insert two rows, 5102030 and 8102030, because the 80000 table
// follows the 50000 one.
TEST_F(PromotionPanel, Ticking50000PutsThe50000And80000TableProductsIntoTabela) {
  constexpr long long kProduct = 1102030;  // table products in 50000 and 80000
  tableWith(kProduct, {});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  // Tabela was emptied before the load, so the box starts clear and the click can only tick it.
  ASSERT_FALSE(w.cb50000->checked());
  clickWithMouse(*w.cb50000);

  EXPECT_EQ(promotionOf(5102030), "50000");
  EXPECT_EQ(promotionOf(8102030), "80000");
  EXPECT_TRUE(w.cb50000->checked());
  EXPECT_TRUE(w.cb80000->checked());
  // Ticking opens the price and quantity fields of both groups, not just those of the box that was
  // clicked.
  for (auto* f : {w.eVlr50, w.eQde501, w.eQde502, w.eQde503, w.eVlr80, w.eQde80}) EXPECT_TRUE(f->enabled()) << f->name();
  EXPECT_TRUE(w.Label84->enabled());
  // The row carries the table product's prices and quantities.
  const auto p = stores.queryRow(bravon, "select Bravon1, Bravon4, Quant1, Quant4 from Produtos where Codigo = 5102030");
  // Valor1 to Valor4 are filled from the Bravon prices of the table product, not of the reference
  // product. The first and the fourth are compared, to cover both ends of the row.
  const auto t = stores.queryRow(bravon, "select Valor1, Valor4, Quant1, Quant4, CodRef, Loja from Tabela where Codigo = 5102030");
  EXPECT_EQ(t.asDouble("Valor1"), p.asDouble("Bravon1"));
  EXPECT_EQ(t.asDouble("Valor4"), p.asDouble("Bravon4"));
  EXPECT_EQ(t.asInt("Quant1"), p.asInt("Quant1"));
  EXPECT_EQ(t.asInt("Quant4"), p.asInt("Quant4"));
  EXPECT_EQ(t.asInt("CodRef"), kProduct);
  EXPECT_EQ(t.asString("Loja"), "PELUNDA");
  EXPECT_EQ(w.Panel1->visible(), false);
}

// The reverse coupling: with 50000 not in promotion, clearing 60000 leaves the 80000 product
// nothing to follow, so both rows go and the count falls from 2 to 0.
TEST_F(PromotionPanel, Clearing60000AlsoTakesOutThe80000TableProduct) {
  constexpr long long kProduct = demo::kTyre;  // 50000, 60000 and 80000
  tableWith(kProduct, {{6310011, "60000"}, {8310011, "80000"}});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  // The load ticks the boxes from the rows in Tabela. Without this check the click could tick the
  // box instead of clearing it.
  ASSERT_TRUE(w.cb60000->checked());
  ASSERT_TRUE(w.cb80000->checked());
  clickWithMouse(*w.cb60000);

  EXPECT_EQ(rowsOf(kProduct), 0);
  EXPECT_FALSE(w.cb60000->checked());
  EXPECT_FALSE(w.cb80000->checked());
  for (auto* f : {w.eVlr60, w.eVlr602, w.eQde60, w.eVlr80, w.eQde80}) EXPECT_FALSE(f->enabled()) << f->name();
}

// A tick is written only when a mouse press came first. Here the boxes change by key and by code,
// so they show a tick while Tabela stays empty.
TEST_F(PromotionPanel, ABoxChangedWithoutAMousePressAfterTheSwitchWritesNothing) {
  constexpr long long kProduct = 1102030;
  tableWith(kProduct, {});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  // "NAO", then "SIM" again: the panel is open and ProdutoCarregado clear.
  ui::runEvent([&] { w.eAutomatico->selectText("NAO"); });
  ui::runEvent([&] { w.eAutomatico->selectText("SIM"); });
  ASSERT_FALSE(workspace::state().ProdutoCarregado);
  win.focus(*w.cb50000);
  // The space bar toggles the focused box without a mouse-down event, unlike clickWithMouse(),
  // which sends one before the click.
  win.typeKeys(" ");
  EXPECT_TRUE(w.cb50000->checked());
  // The second way round the mouse, setting the box from code. The count below covers both boxes,
  // since it takes in each family of the reference.
  ui::runEvent([&] { w.cb90000->setChecked(true); });
  EXPECT_EQ(rowsOf(kProduct), 0);
}

// The switch is not symmetrical: NAO deletes the rows of Tabela, SIM only makes the panel usable
// again, and the products must be ticked anew.
TEST_F(PromotionPanel, NaoTakesEveryTableProductOutAndClosesThePanelSimOpensItWithoutInserting) {
  constexpr long long kProduct = demo::kBicycle;  // 50000 and 70000
  tableWith(kProduct, {{5110015, "50000"}, {7110015, "70000"}});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  ASSERT_TRUE(w.cb50000->checked());
  ASSERT_TRUE(w.cb70000->checked());

  ui::runEvent([&] { w.eAutomatico->selectText("NAO"); });
  EXPECT_EQ(rowsOf(kProduct), 0);
  // Counts the exceptions, so 0 is the wanted result. The update must reach each product that
  // shares the reference code, the table products included.
  EXPECT_EQ(stores.queryInt(bravon, "select count(*) from Produtos where Codigo_Referencia = :r and Calc_Auto <> 'NAO'",
                            {{"r", kProduct}}),
            0);
  for (auto* c : {w.cb50000, w.cb60000, w.cb70000, w.cb80000, w.cb90000}) {
    EXPECT_FALSE(c->checked()) << c->name();
    EXPECT_FALSE(c->enabled()) << c->name();
  }
  EXPECT_FALSE(w.eQde701->enabled());
  // Closing the panel also moves the focus on to eDataEntrada.
  EXPECT_EQ(win.focused(), "eDataEntrada");

  ui::runEvent([&] { w.eAutomatico->selectText("SIM"); });
  EXPECT_EQ(stores.queryInt(bravon, "select count(*) from Produtos where Codigo_Referencia = :r and Calc_Auto <> 'SIM'",
                            {{"r", kProduct}}),
            0);
  EXPECT_TRUE(w.cb50000->enabled());
  EXPECT_TRUE(w.eQde701->enabled());
  // Still 0 after SIM: the two rows that NAO removed don't come back.
  EXPECT_EQ(rowsOf(kProduct), 0);
}

TEST_F(PromotionPanel, ACodeLabelPutsItsTableProductIntoTheCodeField) {
  tableWith(demo::kWalkThrough,
             {{5234567, "50000"}, {6234567, "60000"}, {7234567, "70000"}, {8234567, "80000"}, {9234567, "90000"}});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  // Pairs each label with the code it must deliver; the first digit is the table family, so
  // 5234567 belongs to 50000.
  struct Case {
    const char* label;
    const char* code;
  };
  const Case cases[] = {{"Label84", "5234567"}, {"Label90", "6234567"}, {"Label106", "7234567"},
                        {"Label118", "8234567"}, {"Label121", "9234567"}};
  // The click overwrites the code field, so the product is loaded again in each round to start
  // from the same window.
  for (const Case& c : cases) {
    win.load(demo::kWalkThrough);
    clickWithMouse(win.w().label(c.label));
    EXPECT_EQ(win.w().eCodigo->text(), c.code) << c.label;
    EXPECT_EQ(win.focused(), "eCodigo") << c.label;
  }
}

// Having a row in Tabela isn't enough: INDICAR and NULO are rows too, but not promotions. The last
// case has no row and must give false as well.
TEST_F(PromotionPanel, OnlyTheFivePromotionTablesCountAsInPromotion) {
  struct Case {
    long long code;
    const char* promocao;  // nullptr: no row
    bool inPromotion;
  };
  const Case cases[] = {{5102030, "50000", true}, {9234567, "90000", true}, {2202039, "INDICAR", false},
                        {1107085, "NULO", false}, {6104052, nullptr, false}};
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  // The old row is deleted first so that the catalogue's own entries can't decide the result. The
  // rows change after the window was opened, so the function has to see the table as it is at the
  // call.
  for (const Case& c : cases) {
    stores.execute(bravon, "delete from Tabela where Codigo = :c", {{"c", c.code}});
    if (c.promocao)
      stores.execute(bravon, "insert into Tabela (Codigo, Promocao, Loja) values (:c, :p, 'PELUNDA')",
                     {{"c", c.code}, {"p", c.promocao}});
    EXPECT_EQ(promotions::ProdutoEmPromocao(win.w(), c.code), c.inPromotion) << c.code;
  }
}

}  // namespace
}  // namespace promotionstest
