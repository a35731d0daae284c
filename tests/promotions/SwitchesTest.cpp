// The e-commerce switch: a person's tick writes Site for every row of the
// product at once; the window's own settings of the box write nothing.
#include <gtest/gtest.h>

#include <string>

#include "promotions/PersonClicks.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/TFormPrincipal.h"

namespace promotionstest {
namespace {

namespace demo = schema::demo;
using testperson::clickWithMouse;
using testsupport::MainWindow;

// Reads the main store's database directly, so the tests compare what was stored with what the box
// shows.
class Switches : public testsupport::StoreTest {
 protected:
  std::string bravon = stores.mainStorePath();
  // Equals rows() exactly when every row of the product holds the given Site.
  long long rowsWithSite(long long reference, const char* site) {
    return stores.queryInt(bravon, "select count(*) from Produtos where Codigo_Referencia = :r and Site = :s",
                           {{"r", reference}, {"s", site}});
  }
  long long rows(long long reference) {
    return stores.queryInt(bravon, "select count(*) from Produtos where Codigo_Referencia = :r", {{"r", reference}});
  }
};

TEST_F(Switches, TickingECommerceWritesSiteForEveryRowAndAnotherLoadLeavesIt) {
  constexpr long long kProduct = demo::kTyreImported;  // Site "N", a 70000 table product
  ASSERT_EQ(rowsWithSite(kProduct, "S"), 0);
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  clickWithMouse(*win.w().eECommerce);
  EXPECT_TRUE(win.w().eECommerce->checked());
  EXPECT_EQ(rowsWithSite(kProduct, "S"), rows(kProduct));
  // With no rows both counts above would be 0 and match without proving anything; two or more show
  // the tick reached past a single row.
  EXPECT_GE(rows(kProduct), 2);

  win.load(demo::kOil);
  EXPECT_EQ(rowsWithSite(kProduct, "S"), rows(kProduct));
  clickWithMouse(*win.w().eECommerce);
  EXPECT_EQ(rowsWithSite(demo::kOil, "N"), rows(demo::kOil)) << "the oil was on the site; now it is not";
}

TEST_F(Switches, TheWindowsOwnSettingsOfTheBoxWriteNothing) {
  constexpr long long kProduct = demo::kTyre;  // Site "S"
  // Leaves "S" only on the row whose Codigo equals the reference, so the rows of one product
  // disagree and the box has to change without a click.
  stores.execute(bravon, "update Produtos set Site = 'N' where Codigo_Referencia = :r and Codigo <> :r",
                 {{"r", kProduct}});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  EXPECT_TRUE(win.w().eECommerce->checked());
  win.focus("eCodigo");
  EXPECT_FALSE(win.w().eECommerce->checked());
  // One "S" row is left only if neither change of the box was stored: a written tick would have
  // raised the count, a written untick would have made it 0.
  EXPECT_EQ(rowsWithSite(kProduct, "S"), 1);
}

}  // namespace
}  // namespace promotionstest
