/*
 * Keeps one client attachment from construction to detach, with its statement cache and a reading
 * transaction started on first use. Calls to a server run under an answer limit, whose expiry
 * reaches cut() while the call is still blocked. Embedded attachments are also counted by database
 * name in a process-wide map, raised in the constructor and lowered in the destructor.
 */
#include "db/Attachment.h"

#include <atomic>
#include <map>
#include <mutex>

#include "db/AnswerLimit.h"
#include "db/CallRecord.h"
#include "db/Client.h"
#include "db/Handles.h"
#include "db/StatementCache.h"

namespace db {

namespace {
std::atomic<std::uint64_t> nextSerial{1};

struct EmbeddedCounts {
  std::mutex mutex;
  std::map<std::string, int> byName;
};

EmbeddedCounts& embeddedCounts() {
  static EmbeddedCounts* const instance = new EmbeddedCounts;  // outlives every attachment
  return *instance;
}

void countEmbedded(const std::string& name, int change) {
  EmbeddedCounts& c = embeddedCounts();
  std::lock_guard lock(c.mutex);
  // operator[] starts a new name at 0; an entry that falls back to 0 is erased, so the map holds
  // only names in use.
  const int now = c.byName[name] += change;
  if (now <= 0) c.byName.erase(name);
}
}  // namespace

int Attachment::embeddedCount(const std::string& databaseName) {
  EmbeddedCounts& c = embeddedCounts();
  std::lock_guard lock(c.mutex);
  const auto it = c.byName.find(databaseName);
  return it == c.byName.end() ? 0 : it->second;
}

Attachment::Attachment(Firebird::IAttachment* handle, const std::string& databaseName, std::string poolKey)
    : handle_(handle),
      databaseName_(databaseName),
      remote_(!client::isEmbeddedName(databaseName)),
      poolKey_(std::move(poolKey)),
      serial_(nextSerial++),
      statements_(StatementCache::create()) {
  if (!remote_) countEmbedded(databaseName_, +1);
}

void Attachment::useBeside() noexcept {
  // Stored before the count rises: a usableOn() that sees a user also finds that user's thread.
  besideThread_ = std::this_thread::get_id();
  ++besideUsers_;
}

void Attachment::endBeside() noexcept { --besideUsers_; }

bool Attachment::usableOn(std::thread::id thread) const noexcept {
  return besideUsers_ == 0 || besideThread_.load() == thread;
}

Attachment::~Attachment() {
  if (!remote_) countEmbedded(databaseName_, -1);
  // After forget() there is nothing left to detach, so only the statement cache is closed.
  if (!handle_) {
    statements_->close();
    return;
  }
  try {
    // A server that stopped answering is not waited for: cut, the
    // attachment lets go at once.
    const AnswerLimit limit(*this);
    statements_->close();
    client::QuietStatus st;
    if (reading_) {
      // A transaction left open would make the detach fail.
      record::end(reading_, 'C');
      reading_->commit(&st);
      if (st.failed()) reading_->release();
      // Clears the commit's error, so that the check after detach() sees the detach's own result.
      st.init();
    }
    record::detach(handle_);
    handle_->detach(&st);
    // A failed detach (lost server) leaves the interface to be released.
    if (st.failed()) handle_->release();
  } catch (...) {
  }
}

Firebird::ITransaction* Attachment::readingTransaction() {
  if (reading_) return reading_;
  client::Status st;
  XpbHandle tpb(client::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0));
  tpb->insertTag(&st, isc_tpb_read);
  tpb->insertTag(&st, isc_tpb_read_committed);
  // With record versions, a read gets the last committed version of a row that another transaction
  // is changing, instead of a conflict error.
  tpb->insertTag(&st, isc_tpb_rec_version);
  tpb->insertTag(&st, isc_tpb_nowait);
  // A start that throws leaves reading_ null, so the next call tries again.
  reading_ = withinAnswerLimit(
      *this, [&] { return handle_->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st)); });
  record::start(reading_, handle_, tpb->getBuffer(&st), tpb->getBufferLength(&st));
  return reading_;
}

void Attachment::cut() noexcept {
  // The flag is set before the cancel, so wasCut() is already true when the blocked call fails.
  // Only the first cut goes on to the client.
  if (!handle_ || cut_.exchange(true)) return;
  try {
    client::QuietStatus st;
    // A server's attachment is closed by the client (what it waits for
    // never comes); the embedded engine cancels the statement running.
    handle_->cancelOperation(&st, remote_ ? fb_cancel_abort : fb_cancel_raise);
  } catch (...) {
  }
}

bool Attachment::alive() const noexcept {
  try {
    client::QuietStatus st;
    record::note('I', handle_);
    handle_->ping(&st);
    return !st.failed();
  } catch (...) {
    return false;
  }
}

}  // namespace db
