#include "db/Attachment.h"

#include <atomic>

#include "db/CallRecord.h"
#include "db/Client.h"
#include "db/Handles.h"
#include "db/StatementCache.h"

namespace db {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

Attachment::Attachment(Firebird::IAttachment* handle, std::string poolKey)
    : handle_(handle),
      poolKey_(std::move(poolKey)),
      serial_(nextSerial++),
      statements_(StatementCache::create()) {}

Attachment::~Attachment() {
  statements_->close();
  if (!handle_) return;
  try {
    client::QuietStatus st;
    if (reading_) {
      // A transaction left open would make the detach fail.
      record::end(reading_, 'C');
      reading_->commit(&st);
      if (st.failed()) reading_->release();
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
  tpb->insertTag(&st, isc_tpb_rec_version);
  tpb->insertTag(&st, isc_tpb_nowait);
  reading_ = handle_->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
  record::start(reading_, handle_, tpb->getBuffer(&st), tpb->getBufferLength(&st));
  return reading_;
}

void Attachment::cut() noexcept {
  if (!handle_ || cut_.exchange(true)) return;
  try {
    client::QuietStatus st;
    handle_->cancelOperation(&st, fb_cancel_abort);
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
