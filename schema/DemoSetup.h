#pragma once
// The demo set-up: the thirteen store databases and the support database,
// filled with the demo data, and the "dbconfig.ini" that points the plug-in
// at them.
//
//   schema::DemoSetup::createDemo(dataDir, executableFolder, {});
//
// Layout under the data folder: one sub-folder per store (DemoStores.h),
// "<data>/bravon/voq.fdb", "<data>/keldanor/voq.fdb", ..., and
// "<data>/suporte/voqsuporte.fdb". The data folder is a local folder: the
// databases are created and filled embedded, whatever server the plug-in
// later reaches them through.
#include <filesystem>
#include <string>
#include <vector>

#include "schema/DemoData.h"

namespace schema {

struct DemoOptions {
  // Drop the databases that exist and make them anew. Without it an existing
  // database file is left exactly as it is.
  bool reset = false;
  // Connection parameter lines for creating and filling the databases
  // ("user_name=...", "password=..."); embedded databases need only a user.
  std::vector<std::string> params{"user_name=SYSDBA"};
  // The user that the support database grants every right to.
  std::string demoUser = kDemoUser;
  SeedOptions seed;
  // 0: the demo as it is. N >= 1: every store database also gets the
  // generated catalogue of DemoCatalogueScale.h (N x 1 000 products and
  // N x 10 000 order lines); the store databases are then filled side by
  // side, one thread each.
  int scale = 0;
};

struct DemoReport {
  std::vector<std::filesystem::path> created;  // made (or remade) by this call
  std::vector<std::filesystem::path> kept;     // existed and were left alone
  std::filesystem::path dbconfig;              // the "dbconfig.ini" written, if any
};

class DemoSetup {
 public:
  // Where the demo keeps the database of a store (registry index) and the
  // support database under dataDir.
  static std::filesystem::path storeDatabasePath(const std::filesystem::path& dataDir,
                                                 int storeIndex);
  static std::filesystem::path supportDatabasePath(const std::filesystem::path& dataDir);

  // Creates the folders and every database that does not exist yet (all of
  // them with options.reset), then writes "dbconfig.ini" into iniFolder
  // unless iniFolder is empty. A database is made under a temporary name and
  // renamed when it is complete, so an interrupted run never leaves a
  // half-filled database that a later run would keep. Throws db::DbError
  // (client's message), std::filesystem::filesystem_error or
  // platform::IniFileError; databases finished before the failure stay.
  //
  // Kept attachments of the process are dropped (db::Database::closeAllKept)
  // before a database file is removed or renamed.
  static DemoReport createDemo(const std::filesystem::path& dataDir,
                               const std::filesystem::path& iniFolder, const DemoOptions& options);

  // Writes section DB of iniFolder/"dbconfig.ini": SUPORTE and one key per
  // store (BRAVON, KELDANOR, ..., ESTROVA, ...) with the absolute paths of the
  // demo databases under dataDir. Other sections and keys of an existing file
  // are kept. Returns the file's path. Throws platform::IniFileError.
  static std::filesystem::path writeDbConfig(const std::filesystem::path& iniFolder,
                                             const std::filesystem::path& dataDir);
};

}  // namespace schema
