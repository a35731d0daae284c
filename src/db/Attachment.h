#pragma once
// Inside db/ only: one attachment of the client to a database, kept in the
// process-wide pool between connections (see Database).
#include <cstdint>
#include <string>

#include <firebird/Interface.h>

namespace db {

class Attachment {
 public:
  Attachment(Firebird::IAttachment* handle, std::string poolKey);
  ~Attachment();  // detaches; never throws
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  Firebird::IAttachment* handle() const { return handle_; }
  // Unique in the process, never reused: tells a statement prepared on this
  // attachment from one prepared on a later attachment at the same address.
  std::uint64_t serial() const { return serial_; }
  // Database name and parameter lines: attachments are shared only between
  // connections with the same key.
  const std::string& poolKey() const { return poolKey_; }
  // A cheap round trip; false when the attachment is lost (server stopped,
  // database shut down). Never throws.
  bool alive() const noexcept;
  // Gives up the client's interface without detaching (after dropDatabase,
  // which releases it).
  void forget() noexcept { handle_ = nullptr; }

 private:
  Firebird::IAttachment* handle_;
  std::string poolKey_;
  std::uint64_t serial_;
};

}  // namespace db
