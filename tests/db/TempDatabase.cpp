/*
 * Builds throwaway databases for the tests: the constructor makes a uniquely named folder and
 * creates test.fdb in it, and run() goes through connect(), so both open that file with the same
 * parameters.
 */
#include "TempDatabase.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "db/Query.h"
#include "db/Transaction.h"

namespace dbtest {

TempDatabase::TempDatabase(const std::string& charset) {
  std::string templ = (std::filesystem::temp_directory_path() / "pv-dbtest-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  folder_ = templ + "/";
  // create() builds its path from folder_, so folder_ has to be set first.
  path_ = create("test.fdb", charset);
}

TempDatabase::~TempDatabase() {
  // A disconnected attachment can be kept open for reuse, so these are closed before their files
  // are deleted.
  db::Database::closeAllKept();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

const std::vector<std::string>& TempDatabase::params() {
  static const std::vector<std::string> p = {"user_name=SYSDBA"};
  return p;
}

std::string TempDatabase::create(const std::string& fileName, const std::string& charset) const {
  const std::string path = folder_ + fileName;
  db::Database::createDatabase(path, params(), charset);
  return path;
}

void TempDatabase::connect(db::Database& db) const {
  db.setDatabaseName(path_);
  db.params() = params();
  db.connect();
}

void TempDatabase::run(const std::string& sql) const {
  db::Database db;
  connect(db);
  db::Transaction tra(db);
  db::Query q(tra);
  q.setSql(sql);
  q.execute();
  tra.commit();
}

}  // namespace dbtest
