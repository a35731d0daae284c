#pragma once
// The databases of a test: the thirteen demo store databases and the support
// database in a fresh temporary folder, with a "dbconfig.ini" in it that
// names them, removed when the fixture goes.
//
//   class SaveRunTest : public testsupport::StoreTest {};
//   TEST_F(SaveRunTest, ...) {
//     std::string estroval = stores.storePath("ESTROVAL");
//     ... drive the window ...
//     EXPECT_EQ(stores.queryDouble(estroval, "select Bravon2 from Produtos where Codigo = 1234567"), 180.0);
//   }
//
// The database files are copies of a template that the first fixture of a
// build makes (under the build folder, "testdb-template") from schema/ and
// the demo data, and makes again when the schema, the demo data generator or
// the day changes. A file lock keeps parallel test processes from building
// it twice or copying it while it is built. Copying the fourteen files takes
// a few tens of milliseconds; the first fixture of a build also pays the
// template (a few seconds).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/Sql.h"
#include "support/TempDir.h"

namespace testsupport {

struct StoreFixtureOptions {
  // While the fixture lives, its folder is the running executable's folder
  // (platform::setExecutableFolderForTests): "dbconfig.ini" and
  // "VOQError.log" are looked for there.
  bool asExecutableFolder = true;
};

class StoreFixture {
 public:
  // Throws (db::DbError, std::filesystem::filesystem_error) when the template
  // cannot be made or copied.
  explicit StoreFixture(const StoreFixtureOptions& options = {});
  // Drops the kept database attachments of the process, resets the
  // executable folder and removes the folder; never throws.
  ~StoreFixture();
  StoreFixture(const StoreFixture&) = delete;
  StoreFixture& operator=(const StoreFixture&) = delete;

  // The folder: "dbconfig.ini" and the "data" folder with the databases.
  const std::filesystem::path& folder() const { return dir_.path(); }
  // folder() as platform::executableFolder() gives it, ending in '/'.
  std::string folderWithSlash() const;
  std::filesystem::path dbconfigPath() const { return folder() / "dbconfig.ini"; }

  // The database path of a store by its code ("BRAVON", "ESTROVAL", exact
  // text) or registry index (0 = BRAVON ... 12 = OSTRELA), as "dbconfig.ini"
  // names it. Throws std::out_of_range for an unknown store.
  std::string storePath(std::string_view storeCode) const;
  std::string storePath(int storeIndex) const;
  std::string mainStorePath() const { return storePath(0); }
  std::string supportPath() const;

  // Connection parameter lines that open these databases ({"user_name=SYSDBA"}).
  static const std::vector<std::string>& params() { return adminParams(); }

  // The SQL helpers of Sql.h, on a database of this fixture.
  long long execute(const std::string& databasePath, const std::string& sql,
                    const SqlParams& params = {}) const {
    return execSql(databasePath, sql, params);
  }
  std::vector<SqlRow> query(const std::string& databasePath, const std::string& sql,
                            const SqlParams& params = {}) const {
    return querySql(databasePath, sql, params);
  }
  SqlRow queryRow(const std::string& databasePath, const std::string& sql,
                  const SqlParams& params = {}) const {
    return testsupport::queryRow(databasePath, sql, params);
  }
  long long queryInt(const std::string& databasePath, const std::string& sql,
                     const SqlParams& params = {}) const {
    return testsupport::queryInt(databasePath, sql, params);
  }
  double queryDouble(const std::string& databasePath, const std::string& sql,
                     const SqlParams& params = {}) const {
    return testsupport::queryDouble(databasePath, sql, params);
  }
  std::string queryString(const std::string& databasePath, const std::string& sql,
                          const SqlParams& params = {}) const {
    return testsupport::queryString(databasePath, sql, params);
  }

  // The template folder of this build, made when missing or out of date.
  // Throws as the constructor does.
  static std::filesystem::path templateFolder();

 private:
  TempDir dir_;
  bool asExecutableFolder_;
};

// A GoogleTest fixture with a StoreFixture named `stores`.
class StoreTest : public ::testing::Test {
 protected:
  StoreFixture stores;
};

}  // namespace testsupport
