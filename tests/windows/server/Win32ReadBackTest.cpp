// A save, a batch run and its undo made by the Windows library through the
// Windows client, read back afterwards with isql on the server's side. After
// each step the test leaves a copy of the store database in the folder that
// PRELVANTO_TEST_READBACK names (a Linux path), with the query to run and the
// value it must give in readback.txt ("file|query|value" lines);
// scripts/test-windows.sh runs them with isql-fb once the program is done.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Sheets.h"
#include "WinePaths.h"
#include "batch/BatchRun.h"
#include "batch/TFrmLote.h"
#include "db/Database.h"
#include "persist/UndoFile.h"
#include "persist/UndoRun.h"
#include "platform/IniFile.h"
#include "schema/DemoCatalogue.h"
#include "schema/DemoSetup.h"
#include "support/MainWindow.h"
#include "support/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using schema::demo::kWalkThrough;

class Win32ReadBack : public testsupport::StoreTest {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("PRELVANTO_TEST_READBACK");
    if (!folder || !*folder) GTEST_SKIP() << "PRELVANTO_TEST_READBACK is not set (scripts/test-windows.sh sets it)";
    readBack_ = servertest::windowsPathOf(folder);
    dbName_ = stores.mainStorePath();
  }

  double price(int level) const {
    return stores.queryDouble(dbName_, "select Bravon" + std::to_string(level) + " from Produtos where Codigo = :c",
                              {{"c", kWalkThrough}});
  }

  // The main store's database as it stands now, copied under `name` with the
  // query of price `level` and the value it gives through the Windows client.
  void keep(const std::string& name, int level) {
    const double value = price(level);
    db::Database::closeAllKept();
    const fs::path file = schema::DemoSetup::storeDatabasePath(stores.folder() / u8"Lojas de São João", 0);
    std::ifstream in(file, std::ios::binary);
    std::ofstream out(readBack_ / (name + ".fdb"), std::ios::binary);
    out << in.rdbuf();
    ASSERT_TRUE(in && out) << "cannot copy " << file.string();
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::ofstream(readBack_ / "readback.txt", std::ios::app)
        << name << ".fdb|select Bravon" << level << " from Produtos where Codigo = " << kWalkThrough << ";|" << text
        << "\n";
  }

  fs::path readBack_;
  std::string dbName_;
};

TEST_F(Win32ReadBack, ASaveABatchRunAndItsUndoAreOnTheServer) {
  const double before = price(2);
  {
    testsupport::MainWindow win(stores);
    win.load(kWalkThrough);
    win.fill("VlCalculado2", "187,35");
    win.press(ui::Key::Enter);
    win.typeOver("111,11");
    win.clickWrite();
  }
  const double saved = price(2);
  ASSERT_NE(saved, before);
  keep("save", 2);

  platform::IniFile ini((stores.folder() / "config_columns.ini").string());
  ini.writeString("COLUNA", "Codigo", "A");
  ini.writeString("COLUNA", "Empresa", "B");
  ini.writeString("NORMAL", "Preco2", "F");
  const fs::path sheet = stores.folder() / "preços.xlsx";
  batchtest::saveXlsx(sheet, {{{"A", batchtest::num(kWalkThrough)}, {"B", batchtest::txt("BRAVON")},
                               {"F", batchtest::num(321.5)}}});
  {
    testsupport::MainWindow b(stores);
    b.onModal([&](ui::Form& f) {
      auto& l = dynamic_cast<batch::TFrmLote&>(f);
      b.onNextModal([](ui::Form& c) { testsupport::clickButton(c, "btOk"); });
      // The file dialog's answer, in UTF-8 as every text of the plug-in.
      const std::u8string name = sheet.u8string();
      b.dialogs().queue(ui::Reply::ofText(std::string(name.begin(), name.end())));
      testsupport::clickButton(l, "Button1");
      ui::runEvent([&] { l.eNaoCalcular->click(); });
      b.dialogs().queue(ui::MsgButton::Yes);
      testsupport::clickButton(l, "btCalcular");
    });
    b.clickAutomatic();
  }
  ASSERT_EQ(price(2), 321.5);
  keep("batch", 2);

  db::Database d;
  d.setDatabaseName(dbName_);
  d.params() = testsupport::StoreFixture::params();
  d.connect();
  persist::UndoFileReader reader(batch::lastUndoFile());
  persist::UndoOptions options;
  options.user = "DEMO";
  EXPECT_TRUE(persist::undoRun(d, reader, options).conflicts.empty());
  d.disconnect();
  EXPECT_EQ(price(2), saved);
  keep("undo", 2);
}

}  // namespace
