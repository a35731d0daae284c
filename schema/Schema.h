#pragma once
// The development ERP schema: creating an empty store database or support
// database with every table, index, trigger and stored procedure the
// plug-in relies on. The SQL scripts (schema/store.sql, schema/support.sql)
// are built into the binary; a store database also gets the plug-in's own
// price history table (workspace/PriceHistory.h), made as the plug-in
// makes it where it is missing.
#include <string>
#include <string_view>
#include <vector>

namespace schema {

// The scripts as they are in schema/*.sql (isql syntax, see SqlScript.h).
std::string_view storeSchemaSql();
std::string_view supportSchemaSql();
// Changes whenever the scripts or the demo data generator change: a
// database made from an older build may differ from one made now.
std::string_view schemaStamp();

// Create a new database file at path (embedded path or "host:/path") with the
// character set WIN1252 and load the store (respectively support) schema
// into it. params are the connection's parameter lines ("user_name=...",
// "password=..."). Throws db::DbError with the client's message, for example
// when the file already exists; a database whose script failed half-way is
// left as it is.
void createStoreDatabase(const std::string& path, const std::vector<std::string>& params);
void createSupportDatabase(const std::string& path, const std::vector<std::string>& params);

// The character set of every database created here.
inline constexpr const char* kDatabaseCharset = "WIN1252";

}  // namespace schema
