// The price history of our own on the fixture's store databases: a save
// and its undo each append one row per product they wrote, with the values
// the product row and its calculation record hold afterwards; the header
// and "Histórico" show the undo for what it was; the history chart draws
// one point per row; a database that refuses the table keeps the ERP's log
// and says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "db/Database.h"
#include "persist/PriceHistoryAppend.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/PriceHistory.h"
#include "workspace/TFormHistorico.h"

namespace persisttest {
namespace {

namespace demo = schema::demo;

// The walk-through product and its five table products.
const long long kFamily[] = {demo::kWalkThrough, 5234567, 6234567, 7234567, 8234567, 9234567};

class PriceHistory : public testsupport::StoreTest {
 protected:
  void SetUp() override { dbName = stores.storePath("TABRELIO"); }
  long long rows(const std::string& origin) const {
    return stores.queryInt(dbName, "select count(*) from PRELVANTO_HISTORY where ORIGIN = :o", {{"o", origin}});
  }
  // The newest history row of `code` agrees with the product row and the
  // calculation record as they stand.
  void expectNewestRowAsStored(long long code, const std::string& origin) const {
    const auto h = stores.query(dbName,
                                "select first 1 ORIGIN, USER_NAME, COST, MARGIN, PRICE1, PRICE2, PRICE6, INVOICE "
                                "from PRELVANTO_HISTORY where CODE = :c order by MOMENT desc, ID desc",
                                {{"c", code}});
    ASSERT_EQ(h.size(), 1u) << code;
    const auto p = stores.query(dbName, "select Custo_Saida, Bravon1, Bravon2, Bravon6 from Produtos where Codigo = :c",
                                {{"c", code}});
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(h[0].asString("ORIGIN"), origin) << code;
    EXPECT_EQ(h[0].asString("USER_NAME"), "DEMO") << code;
    EXPECT_DOUBLE_EQ(h[0].asDouble("COST"), p[0].asDouble("CUSTO_SAIDA")) << code;
    EXPECT_DOUBLE_EQ(h[0].asDouble("PRICE1"), p[0].asDouble("BRAVON1")) << code;
    EXPECT_DOUBLE_EQ(h[0].asDouble("PRICE2"), p[0].asDouble("BRAVON2")) << code;
    EXPECT_DOUBLE_EQ(h[0].asDouble("PRICE6"), p[0].asDouble("BRAVON6")) << code;
    const auto c = stores.query(dbName, "select Lucro, Nota_Fiscal from Calculo where Codigo = :c", {{"c", code}});
    if (!c.empty()) {
      EXPECT_DOUBLE_EQ(h[0].asDouble("MARGIN"), c[0].asDouble("LUCRO")) << code;
      EXPECT_DOUBLE_EQ(h[0].asDouble("INVOICE"), c[0].asDouble("NOTA_FISCAL")) << code;
    }
  }
  std::string dbName;
};

TEST_F(PriceHistory, ASaveAndItsUndoEachAppendTheValuesTheyLeftForEveryProductTheyWrote) {
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  const long long saves = rows("SAVE"), undos = rows("UNDO");
  EXPECT_FALSE(win.w().btDesfazer->enabled()) << "nothing to undo yet";
  win.load(demo::kWalkThrough);
  win.fill("eNF", "777,00");
  win.fill("VlCalculado2", "250,00");
  win.clickWrite();
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_EQ(rows("SAVE"), saves + 6) << "the product and its five table products";
  for (long long code : kFamily) expectNewestRowAsStored(code, "SAVE");
  EXPECT_TRUE(win.w().btDesfazer->enabled()) << "a save to undo";

  win.dialogs().queue(ui::MsgButton::Yes);
  win.press(ui::Key::F11);
  ASSERT_TRUE(win.dialogs().failures().empty());
  EXPECT_EQ(rows("UNDO"), undos + 6);
  for (long long code : kFamily) expectNewestRowAsStored(code, "UNDO");
  EXPECT_FALSE(win.w().btDesfazer->enabled()) << "the save is undone";
  // The undo reloaded the product: its header names the undo.
  ASSERT_EQ(win.text("lblCodigo"), std::to_string(demo::kWalkThrough) + " ");
  EXPECT_EQ(win.text("Label57").rfind("Desfeito por DEMO em ", 0), 0u) << win.text("Label57");
}

// "Histórico" lists the history newest first (what made each row shown),
// and its chart has one point for each of the table's rows of the code.
TEST_F(PriceHistory, TheHistoryWindowListsTheRowsAndItsChartHasOnePointForEach) {
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "250,00");
  win.clickWrite();
  win.dialogs().queue(ui::MsgButton::Yes);
  win.press(ui::Key::F11);
  const long long table =
      stores.queryInt(dbName, "select count(*) from PRELVANTO_HISTORY where CODE = :c", {{"c", demo::kWalkThrough}});
  ASSERT_GE(table, 12) << "a year of the demo's history, the save and the undo";
  std::size_t points = 0;
  std::vector<std::string> origins;
  win.onModal([&](ui::Form& f) {
    auto& h = dynamic_cast<workspace::TFormHistorico&>(f);
    points = h.grCustoPreco->labels().size();
    for (const auto& e : h.entries()) origins.push_back(e.origin);
    h.setModalResult(ui::modal::Cancel);
  });
  win.press(ui::Key::F9);
  EXPECT_EQ(points, static_cast<std::size_t>(table));
  ASSERT_GE(origins.size(), 2u);
  EXPECT_EQ(origins[0], "Desfeito");
  EXPECT_EQ(origins[1], "Gravação");
}

// A database where the table cannot be made (its name taken by another
// object): the save goes on, and "Histórico" shows the ERP's log and says
// why there is no price history.
// The table is looked for once where it was seen; when it has gone since
// (the database made anew), the next append makes it again and appends there.
TEST_F(PriceHistory, ATableGoneSinceTheLastAppendIsMadeAgainByTheNext) {
  auto append = [&](long long code) {
    db::Database d;
    d.setDatabaseName(dbName);
    d.params() = testsupport::StoreFixture::params();
    d.connect();
    return persist::appendPriceHistory(d, {code}, workspace::HistoryOrigin::Save, "DEMO");
  };
  ASSERT_EQ(append(demo::kWalkThrough), "");
  db::Database::closeAllKept();
  stores.execute(dbName, "drop table PRELVANTO_HISTORY");
  db::Database::closeAllKept();
  EXPECT_EQ(append(demo::kWalkThrough), "");
  EXPECT_EQ(rows("SAVE"), 1) << "in the table made again";
  expectNewestRowAsStored(demo::kWalkThrough, "SAVE");
}

TEST_F(PriceHistory, ADatabaseThatRefusesTheTableKeepsTheLogAndTheHistorySaysWhy) {
  stores.execute(dbName, "drop table PRELVANTO_HISTORY");
  stores.execute(dbName, "create procedure PRELVANTO_HISTORY as begin end");
  testsupport::MainWindow win(stores, testsupport::opening().at("TABRELIO"));
  win.load(demo::kWalkThrough);
  win.fill("VlCalculado2", "250,00");
  win.clickWrite();
  ASSERT_TRUE(win.dialogs().failures().empty()) << "the save is not held up by the history";
  EXPECT_DOUBLE_EQ(
      stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = :c", {{"c", demo::kWalkThrough}}), 250.0);
  win.load(demo::kWalkThrough);
  std::string notice;
  bool shown = false;
  std::size_t entries = 0;
  win.onModal([&](ui::Form& f) {
    auto& h = dynamic_cast<workspace::TFormHistorico&>(f);
    notice = h.lblAviso->caption();
    shown = h.lblAviso->visible();
    entries = h.entries().size();
    h.setModalResult(ui::modal::Cancel);
  });
  win.press(ui::Key::F9);
  EXPECT_TRUE(shown);
  EXPECT_EQ(notice.rfind("Sem histórico de preços neste banco (", 0), 0u) << notice;
  EXPECT_EQ(static_cast<long long>(entries),
            stores.queryInt(dbName, "select count(*) from log_calculo where codigo = :c", {{"c", demo::kWalkThrough}}));
}

// A user who may not create tables, on a store without the table: a run
// asks the database to make it once, whatever the number of rows it
// appends (each of a batch's rows appends on its own), and every append of
// the run says why there is none; the next run asks again, and appends
// once an administrator has made the table meanwhile.
TEST_F(PriceHistory, AUserWhoMayNotMakeTheTableHasItTriedOnceARunAndAgainByTheNextRun) {
  stores.execute(dbName, "drop table PRELVANTO_HISTORY");
  db::Database::closeAllKept();
  db::Database d;
  d.setDatabaseName(dbName);
  const char* password = std::getenv("ISC_PASSWORD");
  d.params() = {"user_name=COMPRADOR", std::string("password=") + (password ? password : "")};
  d.connect();
  const std::string next = "select MON$NEXT_TRANSACTION from MON$DATABASE";
  auto transactionsOf = [&](const std::function<void()>& step) {
    const long long before = stores.queryInt(dbName, next);
    step();
    // The reading of the count after the step is a transaction of its own.
    return stores.queryInt(dbName, next) - before - 1;
  };
  const std::vector<long long> batch{kFamily[0], kFamily[1], kFamily[2], kFamily[3]};
  {
    persist::PriceHistoryRun run;
    std::string first;
    EXPECT_GT(transactionsOf([&] {
                first = persist::appendPriceHistory(d, {batch[0]}, workspace::HistoryOrigin::Batch, "COMPRADOR");
              }),
              0);
    ASSERT_NE(first, "") << "the user may not make the table";
    for (std::size_t i = 1; i < batch.size(); ++i) {
      std::string why;
      EXPECT_EQ(transactionsOf([&] {
                  why = persist::appendPriceHistory(d, {batch[i]}, workspace::HistoryOrigin::Batch, "COMPRADOR");
                }),
                0)
          << "row " << i << " asks nothing of the database";
      EXPECT_EQ(why, first) << "row " << i;
    }
  }
  {
    persist::PriceHistoryRun run;
    EXPECT_GT(transactionsOf([&] {
                EXPECT_NE(persist::appendPriceHistory(d, {batch[0]}, workspace::HistoryOrigin::Batch, "COMPRADOR"),
                          "");
              }),
              0)
        << "the next run asks again";
  }
  {
    db::Database admin;
    admin.setDatabaseName(dbName);
    admin.params() = testsupport::StoreFixture::params();
    admin.connect();
    ASSERT_EQ(workspace::preparePriceHistory(admin), "");
    admin.disconnect();
  }
  {
    persist::PriceHistoryRun run;
    EXPECT_EQ(persist::appendPriceHistory(d, {batch[0]}, workspace::HistoryOrigin::Batch, "COMPRADOR"), "")
        << "a run after the table was made appends";
  }
  EXPECT_EQ(rows("BATCH"), 1);
  d.disconnect();
}

}  // namespace
}  // namespace persisttest
