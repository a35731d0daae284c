/*
 * Both public functions share one path: make an empty database file, open it with the same
 * parameters, run a built-in script on it and close. They differ only in the script.
 */
#include "schema/Schema.h"

#include "db/Database.h"
#include "schema/SqlScript.h"

namespace schema {
namespace {

void createWithScript(const std::string& path, const std::vector<std::string>& params,
                      std::string_view script) {
  db::Database::createDatabase(path, params, kDatabaseCharset);
  db::Database database;
  database.setDatabaseName(path);
  database.params() = params;
  // Name and parameters must be set before this call, since the connection is opened with them.
  database.connect();
  runSqlScript(database, script);
  database.disconnect();
}

}  // namespace

void createStoreDatabase(const std::string& path, const std::vector<std::string>& params) {
  createWithScript(path, params, storeSchemaSql());
}

void createSupportDatabase(const std::string& path, const std::vector<std::string>& params) {
  createWithScript(path, params, supportSchemaSql());
}

}  // namespace schema
