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
//
// The kept attachments form a pool keyed by the database name and all the
// parameter lines, so a different user or password never reuses another
// one's attachment. connect() takes a kept attachment when there is one and
// it answers a ping (a lost one is dropped and a new attach is made);
// disconnect() rolls back this connection's transactions and puts the
// attachment back into the pool, unless the process has another attachment
// to the same embedded database (kept or in use): that one detaches, so that
// no embedded database is kept on two attachments of one process. Two
// Database objects connected at the same time to the same name never share
// an attachment, unless the second one is connected with connectBeside().
//
// Every attachment uses SQL dialect 3 and the connection character set UTF8:
// text goes to and comes from the database as UTF-8, whatever the column's
// character set. Parameter lines are "name=value" with the names user_name,
// password and sql_role_name (case-insensitive, an "isc_dpb_" prefix is
// allowed); any other name is a DbError (its value is never shown).
//
// The embedded engine: when the first database the process opens is an
// embedded one and FIREBIRD is not set, the client is given the folder
// "firebird" beside the executables (PRELVANTO_EXE_DIR when set), beside
// the running executable's file, or else beside the module holding this code
// (as loaded, then its file with links followed; an absolute path), when it
// holds a firebird.conf; the
// build puts one there with ServerMode = SuperClassic, so several processes
// share the database files. The variable is set only while the client reads
// its configuration and removed afterwards, so the process's environment is
// left as it was. A FIREBIRD set by the process, or a first database on a
// server, leaves the client's own choice.
//
// One Database with its transactions and queries is used from one thread at
// a time; different Database objects may be used from different threads.
#include <cstdint>
#include <functional>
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
  // The page cache, in pages, of an attachment this connection makes to an
  // embedded database; 0 (the default) leaves the engine's own size. The
  // embedded engine gives every attachment a cache of its own, which its
  // page locks keep in step with the file and with every other attachment,
  // so a larger one keeps more of what was read for the next statements and
  // never a page changed since by someone else. A server keeps one cache per
  // database, sized by its own configuration: the number is not sent there.
  // Attachments are kept apart per cache size. Changing it while connected
  // throws DbError.
  void setPageBuffers(int pages);
  int pageBuffers() const { return pageBuffers_; }

  // Throws DbError with the client's message (wrong path, wrong password,
  // server unreachable, empty name); the connection then stays disconnected.
  // Connecting when connected does nothing.
  void connect();
  // Connects on the attachment `other` is connected on now, with its name,
  // parameters and page cache, for a second connection used on the same
  // thread: its transactions are its own, and it stays on that attachment
  // whatever `other` is switched to afterwards. When `other` is not
  // connected, connects as connect() does.
  //
  // Why: the embedded engine gives each attachment its own page cache, kept
  // in step with other attachments by page locks that an attachment gives up
  // when asked. Two attachments of one process to one database, beside
  // another process that writes the same pages, can stop each other for ever:
  // the other process waits for a page that this process's idle attachment
  // keeps, this process waits behind the other process, and the engine sees
  // no cycle to break. One attachment per database in a process leaves the
  // engine a cycle it sees (a deadlock error) or no cycle at all.
  void connectBeside(const Database& other);
  // Ends open transactions of this connection; never throws. A connection
  // made by connectBeside lets the attachment go without keeping it.
  void disconnect();
  bool connected() const { return attachment_ != nullptr; }
  // Disconnects, drops the kept attachment for this name and user, connects.
  void reconnectFresh();
  // After a statement failed because the attachment in use was lost (the
  // server restarted, the network dropped: DbError::connectionFailure):
  // attaches again, once, with the same name and parameters. Refused (false,
  // nothing done) when one of this connection's transactions holds writes
  // that were not committed: they went with the lost attachment, and that
  // must be reported, not covered. Otherwise every transaction of this
  // connection is ended (their open queries closed), the lost attachment
  // and the kept ones of the same key are dropped, and true is returned
  // once the new attachment is in use. Throws DbError when the new attach
  // fails (the server is still away); the connection is then disconnected.
  // A connection left disconnected so, or by a failed connect(), connects
  // again at its next transaction start (so it reports the client's own
  // message while the server is away, and works once it is back), until
  // disconnect() is called.
  // Statements prepared on the lost attachment are prepared again on first
  // use (attachmentId() changes).
  bool reattachAfterLoss();
  // How many times reattachAfterLoss attached again, in the whole process.
  static std::uint64_t reattachCount();
  // Identifies the attachment in use (unique in the process, never reused);
  // 0 when disconnected. Two connects that give the same number used the same
  // kept attachment.
  std::uint64_t attachmentId() const;

  // For another thread, taken on the thread that uses the connection
  // (before or after connect()): a call that gives the connection up. It
  // cuts the attachment in use (the client's abort of its operations on a
  // server, the cancel of the running statement in the embedded engine), so
  // that a call blocked on a server that stopped answering fails at once
  // with the client's error; an attachment still being made is cut as soon
  // as it is made, and every later connect() or attach again of this
  // connection fails (DbError), so that a reader given up on ends instead of
  // going on on a new attachment. A cut attachment is never kept for a later
  // connect. The call may be called from any thread, more than once, and
  // after the Database is gone; it never throws.
  std::function<void()> cutter();

  // For Transaction and Query.
  Attachment& attachment() const;  // throws DbError when not connected
  // For Transaction::start: attachment(), connecting first when a
  // connect() or reattachAfterLoss failed and no disconnect() came since.
  Attachment& attachmentToStartOn();

  // Creates a new database file (embedded path or host:path) with page size
  // 8192 and the given default character set. Throws DbError.
  static void createDatabase(const std::string& name, const std::vector<std::string>& params,
                             const std::string& charset = "WIN1252");
  // Drops the database file: the kept attachments to that name are closed
  // first. Throws DbError (the client's message; also when another
  // connection still uses the database).
  static void dropDatabase(const std::string& name, const std::vector<std::string>& params);
  // Drops every kept attachment of the process that no connection is using
  // (tests, shutdown). Attachments of connected Database objects are kept
  // when they disconnect, as before. Call it before replacing a database
  // file by another of the same name (a kept attachment would stay on the
  // old file). Never throws.
  static void closeAllKept();
  // For a program that owns its process (the test programs): drops the kept
  // attachments and shuts the client and the embedded engine down, so that
  // no engine thread still runs while the process exits. The plug-in never
  // calls it: its host owns the process and may use the client itself.
  // Never throws.
  static void shutdownClient() noexcept;
  // How many attachments are kept and not in use. Throws DbError when the
  // database client cannot be loaded (the kept attachments' pool is made
  // with it).
  static std::size_t keptCount();

 private:
  // A transaction enrols itself for its whole life, so that disconnect()
  // can end it and the Database's end can tell it.
  friend class Transaction;
  void registerTransaction(Transaction* t);
  void unregisterTransaction(Transaction* t);
  // A connectBeside connection no longer on the other's attachment.
  void leaveBeside() noexcept;

  std::string name_;
  std::vector<std::string> params_;
  int pageBuffers_ = 0;
  // attachment_ = `attachment`, told to a cutter taken; a connection given
  // up on has the new attachment cut and throws DbError.
  void use(std::shared_ptr<Attachment> attachment);
  // Throws givenUpError() when a cutter was called.
  void refuseWhenGivenUp() const;
  DbError givenUpError() const;

  struct GivingUp;  // what a cutter shares with the connection
  std::shared_ptr<Attachment> attachment_;
  std::shared_ptr<GivingUp> givingUp_;
  std::vector<Transaction*> transactions_;
  bool wanted_ = false;  // connect() was called and disconnect() not since
  bool beside_ = false;  // on another connection's attachment (connectBeside)
};

}  // namespace db
