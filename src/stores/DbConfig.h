#pragma once
// "dbconfig.ini", the file beside the executables that names the database of
// each store and of the support database: section DB, one key a store
// (StoreRegistry.h), key SUPORTE for the support database; and, optionally,
// the database layer's waiting limits in section Limits (keys
// ConnectTimeout, LockTimeout, AnswerTimeout, ReadTimeout, whole seconds;
// db/Limits.h).
// Every reader and writer of the file goes through here.
#include <string>

#include "db/Limits.h"

namespace stores {

// The file: "dbconfig.ini" in the running executable's folder.
std::string dbConfigFile();

// The database of a store (registry index) as the file names it; the
// store's built-in path (defaultStorePath) when the key, or the file, is
// missing; an empty text when the key is present and empty. Throws
// std::out_of_range for an index that is no store's.
std::string configuredStorePath(int index);
// The support database as the file names it, its built-in path when missing.
std::string configuredSupportPath();

// The limits section of the file; a missing key, or a missing file, gives
// none (the default applies).
db::ConfiguredLimits configuredLimits();

// Write the database of a store, and of the support database, into the
// dbconfig.ini `file` (the rest of the file is kept). Throw
// platform::IniFileError when the file cannot be written.
void setConfiguredStorePath(const std::string& file, int index, const std::string& path);
void setConfiguredSupportPath(const std::string& file, const std::string& path);

}  // namespace stores
