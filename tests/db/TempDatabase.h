#pragma once
// A fresh embedded database in a temporary folder, removed with the folder
// when the guard ends.
#include <string>
#include <vector>

#include "db/Database.h"

namespace dbtest {

class TempDatabase {
 public:
  explicit TempDatabase(const std::string& charset = "WIN1252");
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }
  static const std::vector<std::string>& params();
  // Another database file in the same folder.
  std::string create(const std::string& fileName, const std::string& charset = "WIN1252") const;
  // Connects db to this database with the test user.
  void connect(db::Database& db) const;
  // Runs DDL or DML in a transaction of its own, committed.
  void run(const std::string& sql) const;

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace dbtest
