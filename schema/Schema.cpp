/*
 * Makes a new database file, connects to it and runs the built-in script. A store database is then
 * opened a second time to add the price history table, so that step finds the schema already
 * committed.
 */
#include "schema/Schema.h"

#include <stdexcept>

#include "db/Database.h"
#include "schema/SqlScript.h"
#include "workspace/PriceHistory.h"

namespace schema {
namespace {

void createWithScript(const std::string& path, const std::vector<std::string>& params,
                      std::string_view script) {
  db::Database::createDatabase(path, params, kDatabaseCharset);
  db::Database database;
  database.setDatabaseName(path);
  database.params() = params;
  database.connect();
  runSqlScript(database, script);
  database.disconnect();
}

}  // namespace

void createStoreDatabase(const std::string& path, const std::vector<std::string>& params) {
  createWithScript(path, params, storeSchemaSql());
  // The plug-in's own price history, made as the plug-in makes it.
  db::Database database;
  database.setDatabaseName(path);
  database.params() = params;
  database.connect();
  const std::string refused = workspace::preparePriceHistory(database);
  database.disconnect();
  // A refusal comes back as text, not as an exception. It is thrown after the disconnect, and the
  // file stays on disk with its schema loaded.
  if (!refused.empty()) throw std::runtime_error("price history: " + refused);
}

void createSupportDatabase(const std::string& path, const std::vector<std::string>& params) {
  createWithScript(path, params, supportSchemaSql());
}

}  // namespace schema
