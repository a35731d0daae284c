#pragma once
// The window's one database connection (AIBVOQ): a database name, parameter
// lines ("user_name=...", "password=..."), connect and disconnect.
//
// A name that is a plain file path opens the file embedded (in-process, no
// server); "host:/path" goes through a Firebird server. Attachments are kept
// open per database name and user while the process runs, so switching the
// connection back and forth does not attach anew each time; disconnect()
// ends (rolls back) whatever its transactions left open, as a real
// disconnect would. reconnectFresh() drops the kept attachment and attaches
// anew (after a deadlock or a lost server).
#include <memory>
#include <string>
#include <vector>

#include "db/DbError.h"

namespace db {

class Attachment;  // opaque: the client's attachment, kept in a pool
class Transaction;

class Database {
 public:
  Database();
  ~Database();  // disconnects; never throws
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& databaseName() const { return name_; }
  // Changing the name while connected throws DbError (disconnect first).
  void setDatabaseName(const std::string& name);
  std::vector<std::string>& params() { return params_; }
  const std::vector<std::string>& params() const { return params_; }

  // Throws DbError with the client's message (wrong path, wrong password,
  // server unreachable, empty name). Connecting when connected does nothing.
  void connect();
  // Ends open transactions of this connection; never throws.
  void disconnect();
  bool connected() const { return attachment_ != nullptr; }
  // Disconnects, drops the kept attachment for this name and user, connects.
  void reconnectFresh();

  // For Transaction and Query.
  Attachment& attachment() const;  // throws DbError when not connected
  void registerTransaction(Transaction* t);
  void unregisterTransaction(Transaction* t);

  // Creates a new database file (embedded path or host:path) with page size
  // 8192 and the given default character set. Throws DbError.
  static void createDatabase(const std::string& name, const std::vector<std::string>& params,
                             const std::string& charset = "WIN1252");
  // Drops every kept attachment of the process (tests, shutdown).
  static void closeAllKept();

 private:
  std::string name_;
  std::vector<std::string> params_;
  std::shared_ptr<Attachment> attachment_;
  std::vector<Transaction*> transactions_;
};

}  // namespace db
