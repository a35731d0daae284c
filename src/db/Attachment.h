#pragma once
// Inside db/ only: one attachment of the client to a database, kept in the
// process-wide pool between connections (see Database).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include <firebird/Interface.h>

namespace db {

class StatementCache;

class Attachment {
 public:
  // `databaseName` as given to the client: a server's attachment has its
  // calls bounded by the answer limit (AnswerLimit.h).
  Attachment(Firebird::IAttachment* handle, const std::string& databaseName, std::string poolKey);
  // Frees the statements kept on it, ends its reading transaction, detaches.
  // Never throws.
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  Firebird::IAttachment* handle() const { return handle_; }
  // Unique in the process, never reused: tells a statement prepared on this
  // attachment from one prepared on a later attachment at the same address.
  std::uint64_t serial() const { return serial_; }
  // Database name and parameter lines: attachments are shared only between
  // connections with the same key.
  const std::string& poolKey() const { return poolKey_; }
  const std::string& databaseName() const { return databaseName_; }
  // Reached through a server (not the embedded engine).
  bool remote() const { return remote_; }
  // A cheap round trip; false when the attachment is lost (server stopped,
  // database shut down). Never throws.
  bool alive() const noexcept;
  // The statements kept prepared on this attachment (see StatementCache).
  // Never null; closed when the attachment ends.
  const std::shared_ptr<StatementCache>& statements() const { return statements_; }
  // A read-only, read-committed transaction kept open on this attachment
  // for reads that only need to see what others have committed (see
  // Transaction::startReading): a read-committed transaction sees each
  // commit as it happens, and a read-only one does not hold back the
  // engine's clean-up of old record versions, so one transaction serves every
  // such read of the attachment's life. Started at the first call; throws
  // DbError when it cannot be started.
  Firebird::ITransaction* readingTransaction();
  // From any thread: a server's attachment is closed by the client (a call
  // blocked on it fails, and so does every later one); in the embedded
  // engine the statement running is cancelled. Either way the attachment is
  // never kept for a later connect. Never throws.
  void cut() noexcept;
  bool wasCut() const noexcept { return cut_; }
  // Gives up the client's interface without detaching (after dropDatabase,
  // which releases it).
  void forget() noexcept { handle_ = nullptr; }
  // While connections made with Database::connectBeside use it: the thread
  // they are used on. The pool hands such an attachment to a connect() of
  // that thread only (one attachment is used from one thread at a time).
  void useBeside() noexcept;
  void endBeside() noexcept;
  bool usableOn(std::thread::id thread) const noexcept;
  // How many attachments of this process to the embedded database
  // `databaseName` exist now, kept or in use (0 for a server's name).
  static int embeddedCount(const std::string& databaseName);

 private:
  Firebird::IAttachment* handle_;
  std::string databaseName_;
  bool remote_;
  std::string poolKey_;
  std::uint64_t serial_;
  std::shared_ptr<StatementCache> statements_;
  Firebird::ITransaction* reading_ = nullptr;
  std::atomic<bool> cut_{false};
  std::atomic<int> besideUsers_{0};
  std::atomic<std::thread::id> besideThread_{};
};

}  // namespace db
