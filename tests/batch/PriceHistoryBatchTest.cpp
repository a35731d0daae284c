// The price history after batch runs: a calculated row and a row that sets
// prices from a sheet each append the values they left, marked as the
// batch's; the run's undo appends what it put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListWindowSteps.h"
#include "Sheets.h"
#include "batch/BatchRun.h"
#include "batch/TFrmLote.h"
#include "db/Database.h"
#include "persist/UndoFile.h"
#include "persist/UndoRun.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"

namespace batchtest {
namespace {

namespace demo = schema::demo;
using batch::TFrmLote;

// Each test works on the main store's database, named once in dbName. The helpers query that
// database instead of reading the windows, so a test sees what the run and its undo really left
// there.
class PriceHistoryBatch : public testsupport::StoreTest {
 protected:
  void SetUp() override { dbName = stores.mainStorePath(); }
  long long rows(long long code, const std::string& origin) const {
    return stores.queryInt(dbName, "select count(*) from PRELVANTO_HISTORY where CODE = :c and ORIGIN = :o",
                           {{"c", code}, {"o", origin}});
  }
  // MOMENT can be equal for two rows, so ID descending breaks the tie and the row added last
  // counts as the newest.
  double newestPrice2(long long code) const {
    return stores.queryDouble(dbName,
                              "select first 1 PRICE2 from PRELVANTO_HISTORY where CODE = :c order by MOMENT desc, ID desc",
                              {{"c", code}});
  }
  double storedPrice2(long long code) const {
    return stores.queryDouble(dbName, "select Bravon2 from Produtos where Codigo = :c", {{"c", code}});
  }
  // Puts back the last run over a connection of its own. The undo file's name is asked for at the
  // call, so a run must have ended before it.
  void undoLastRun() const {
    db::Database d;
    d.setDatabaseName(dbName);
    d.params() = testsupport::StoreFixture::params();
    d.connect();
    persist::UndoFileReader reader(batch::lastUndoFile());
    persist::UndoOptions options;
    options.user = "DEMO";
    persist::undoRun(d, reader, options);
    d.disconnect();
  }
  std::string dbName;
};

// Counts are compared with those taken just before each step, so history rows already in the store
// do not matter.
TEST_F(PriceHistoryBatch, ACalculatedRowAppendsItsSaveAndTheRunsUndoWhatItPutBack) {
  const long long before = rows(demo::kTyre, "BATCH");
  testsupport::MainWindow b(stores);
  // The handler is only registered here; it runs while clickAutomatic has the list window open.
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    typeCode(l, demo::kTyre);
    b.dialogs().queue(ui::MsgButton::Yes);
    testsupport::clickButton(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  b.clickAutomatic();
  ASSERT_FALSE(batch::lastUndoFile().empty());
  EXPECT_EQ(rows(demo::kTyre, "BATCH"), before + 1);
  // The calculated price is not written out as a number: whatever the run stored in Produtos must
  // also be the newest history row.
  EXPECT_DOUBLE_EQ(newestPrice2(demo::kTyre), storedPrice2(demo::kTyre));

  // Taken after the run and before the undo, so the one row more can come only from the undo.
  const long long undos = rows(demo::kTyre, "UNDO");
  undoLastRun();
  EXPECT_EQ(rows(demo::kTyre, "UNDO"), undos + 1);
  EXPECT_DOUBLE_EQ(newestPrice2(demo::kTyre), storedPrice2(demo::kTyre));
}

// One sheet line sets two products: F holds the product's own price 2 (321.5) and H that of its 50
// 000 table product (300).
TEST_F(PriceHistoryBatch, ARowThatSetsPricesFromASheetAppendsTheProductAndItsTableProducts) {
  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("NORMAL", "Preco2", "F");
  ini.writeString("50000", "Preco2", "H");
  const auto sheet = stores.folder() / "precos.xlsx";
  saveXlsx(sheet, {{{"A", num(demo::kWalkThrough)}, {"B", txt("BRAVON")}, {"F", num(321.5)}, {"H", num(300)}}});
  const long long before = rows(demo::kWalkThrough, "BATCH"), before50 = rows(5234567, "BATCH");
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    // The answers for the column window and the file question must be waiting before Button1 is
    // clicked, because the click does not return until the import is over.
    b.onNextModal([](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
    b.dialogs().queue(ui::Reply::ofText(sheet.string()));
    testsupport::clickButton(l, "Button1");
    ui::runEvent([&] { l.eNaoCalcular->click(); });
    b.dialogs().queue(ui::MsgButton::Yes);
    testsupport::clickButton(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  b.clickAutomatic();
  // Stops the test here if the sheet's price never reached Produtos, since the history checks
  // below would then say nothing.
  ASSERT_DOUBLE_EQ(storedPrice2(demo::kWalkThrough), 321.5);
  EXPECT_EQ(rows(demo::kWalkThrough, "BATCH"), before + 1);
  EXPECT_DOUBLE_EQ(newestPrice2(demo::kWalkThrough), 321.5);
  EXPECT_GT(rows(5234567, "BATCH"), before50) << "the 50 000 table product, whose price the sheet set";
  EXPECT_DOUBLE_EQ(newestPrice2(5234567), storedPrice2(5234567));
}

// The transactions a batch run of calculated rows starts on the store.
long long transactionsOfBatch(const testsupport::StoreFixture& stores, const std::string& path,
                              const std::vector<long long>& codes) {
  // Firebird raises this counter for each transaction started, so the difference of two readings
  // counts those started between them. The readings' own cost is the same for every call and drops
  // out when two results are subtracted.
  const std::string next = "select MON$NEXT_TRANSACTION from MON$DATABASE";
  testsupport::MainWindow b(stores);
  b.onModal([&](ui::Form& f) {
    auto& l = dynamic_cast<TFrmLote&>(f);
    for (long long code : codes) typeCode(l, code);
    b.dialogs().queue(ui::MsgButton::Yes);
    testsupport::clickButton(l, "btCalcular");
  });
  b.dialogs().setLenient(true);
  // Read after the main window is built, so the transactions of opening it are not counted.
  const long long before = stores.queryInt(path, next);
  b.clickAutomatic();
  return stores.queryInt(path, next) - before;
}

// A store without the table, whose user may not make it: two rows more in a
// run cost fewer transactions than where the table is there (which appends
// one for each); asking for the table again would cost three a row.
TEST_F(PriceHistoryBatch, ARunAsksForTheTableOnceWhateverItsRows) {
  const std::vector<long long> one{demo::kTyre}, three{demo::kTyre, demo::kOil, demo::kPaint};
  // The result is dropped on purpose: what only a first run on the store costs stays out of the
  // measured runs.
  transactionsOfBatch(stores, dbName, one);
  // With a fixed cost f and a cost r for each row, (f + 3r) - (f + r) leaves 2r, the price of the
  // two rows more.
  const long long withTable = transactionsOfBatch(stores, dbName, three) - transactionsOfBatch(stores, dbName, one);
  stores.execute(dbName, "drop table PRELVANTO_HISTORY");
  // Comes after the drop and before the next run, so the runs without the table do not go on with
  // connections kept from the runs that had it.
  db::Database::closeAllKept();
  const long long withoutTable = transactionsOfBatch(stores, dbName, three) - transactionsOfBatch(stores, dbName, one);
  EXPECT_LT(withoutTable, withTable) << "no row after the first asks for the table";
  // Had a run made the table again, both measurements would be of a store with the table and the
  // comparison would prove nothing.
  EXPECT_EQ(stores.queryInt(dbName, "select count(*) from rdb$relations where rdb$relation_name = 'PRELVANTO_HISTORY'"),
            0)
      << "the user may not make the table";
}

}  // namespace
}  // namespace batchtest
