// The demo set-up on a demo folder: existing databases are kept, missing
// ones are made, a reset makes all of them anew, and "dbconfig.ini" names
// them under the stores' keys.
#include "schema/DemoSetup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "db/Database.h"
#include "platform/IniFile.h"
#include "schema/DemoStores.h"
#include "support/StoreFixture.h"

namespace {

namespace fs = std::filesystem;

// The tests run against databases the fixture has made, so createDemo meets an already laid out
// folder unless a test removes a file or asks for a reset.
class DemoSetupTest : public testsupport::StoreTest {
 protected:
  // The fixture's folder is laid out as the demo set-up lays it out.
  fs::path data = stores.folder() / "data";
  fs::path iniFolder = stores.folder() / "bin";
  // The lambda runs at once to fill in the connection parameters; reset keeps its default until a
  // test sets it.
  schema::DemoOptions options = [] {
    schema::DemoOptions o;
    o.params = testsupport::adminParams();
    return o;
  }();

  // The mark exists in no freshly made database, so a database that still has it was not rebuilt.
  void markWalkThroughProduct() {
    for (int i = 0; i < schema::kStoreCount; ++i)
      stores.execute(stores.storePath(i), "update Produtos set Obs = 'MARCADO' where Codigo = 1234567");
  }
  // Adds one for each store that still has the mark: kStoreCount means none was remade, 0 means
  // all were.
  long long markedStores() const {
    long long n = 0;
    for (int i = 0; i < schema::kStoreCount; ++i)
      n += stores.queryInt(stores.storePath(i),
                           "select count(*) from Produtos where Codigo = 1234567 and Obs = 'MARCADO'");
    return n;
  }
};

TEST_F(DemoSetupTest, RunningAgainLeavesExistingDatabasesAlone) {
  markWalkThroughProduct();
  schema::DemoReport report = schema::DemoSetup::createDemo(data, iniFolder, options);
  EXPECT_TRUE(report.created.empty());
  EXPECT_EQ(report.kept.size(), 14u);
  EXPECT_EQ(markedStores(), schema::kStoreCount);
}

TEST_F(DemoSetupTest, MakesAMissingDatabaseOverAStaleUnfinishedOne) {
  fs::path keldanor = schema::DemoSetup::storeDatabasePath(data, schema::demoStoreIndex("KELDANOR"));
  // Kept connections are closed before the file is removed, so that none still refers to the old
  // database.
  db::Database::closeAllKept();
  fs::remove(keldanor);
  // Plain text under the temporary name: it cannot be finished into a database, so the run has to
  // replace it.
  std::ofstream(fs::path(keldanor).concat(".part")) << "left over by an interrupted run";

  schema::DemoReport report = schema::DemoSetup::createDemo(data, iniFolder, options);
  EXPECT_EQ(report.created, std::vector<fs::path>{keldanor});
  // One removed out of 14 databases leaves 13 to keep.
  EXPECT_EQ(report.kept.size(), 13u);
  EXPECT_FALSE(fs::exists(fs::path(keldanor).concat(".part")));
  // The new file must be filled as well as created: the walk-through product is in it.
  EXPECT_EQ(stores.queryInt(keldanor.string(), "select count(*) from Produtos where Codigo = 1234567"), 1);
}

TEST_F(DemoSetupTest, ResetMakesEveryDatabaseAnew) {
  markWalkThroughProduct();
  options.reset = true;
  schema::DemoReport report = schema::DemoSetup::createDemo(data, iniFolder, options);
  EXPECT_EQ(report.created.size(), 14u);
  EXPECT_TRUE(report.kept.empty());
  EXPECT_EQ(markedStores(), 0);
  EXPECT_GT(stores.queryInt(stores.supportPath(), "select count(*) from Propriedade where ID > 0"), 3);
  // A reset may leave no half-made database behind in the data folder or below it.
  for (const auto& entry : fs::recursive_directory_iterator(data))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(DemoSetupTest, DbconfigNamesEveryDatabaseUnderItsKey) {
  schema::DemoReport report = schema::DemoSetup::createDemo(data, iniFolder, options);
  ASSERT_EQ(report.dbconfig, iniFolder / "dbconfig.ini");
  platform::IniFile ini(report.dbconfig.string());
  EXPECT_EQ(ini.readString("DB", "SUPORTE", ""), schema::DemoSetup::supportDatabasePath(data).string());
  for (int i = 0; i < schema::kStoreCount; ++i) {
    const stores::Store& store = schema::kStores[i];
    EXPECT_EQ(ini.readString("DB", std::string(store.iniKey), ""),
              schema::DemoSetup::storeDatabasePath(data, i).string())
        << store.code;
  }
  // The key is the store's iniKey, which can differ from its code: ESTROVAL is entered as ESTROVA.
  EXPECT_TRUE(ini.valueExists("DB", "ESTROVA"));
  EXPECT_FALSE(ini.valueExists("DB", "ESTROVAL"));
  // Opened as binary so that the carriage returns reach the comparison untranslated.
  std::ifstream in(report.dbconfig, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[DB]\r\n"), std::string::npos);
}

TEST_F(DemoSetupTest, DbconfigKeepsWhatElseTheFileHolds) {
  fs::create_directories(iniFolder);
  platform::IniFile ini((iniFolder / "dbconfig.ini").string());
  // A stale path for store 0 and a foreign section: the first must be overwritten, the second must
  // survive.
  ini.writeString("DB", "BRAVON", "old-path");
  ini.writeString("OUTRO", "CHAVE", "valor");
  schema::DemoSetup::writeDbConfig(iniFolder, data);
  EXPECT_EQ(ini.readString("OUTRO", "CHAVE", ""), "valor");
  EXPECT_EQ(ini.readString("DB", "BRAVON", ""), schema::DemoSetup::storeDatabasePath(data, 0).string());
}

}  // namespace
