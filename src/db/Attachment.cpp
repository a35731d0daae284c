#include "db/Attachment.h"

#include <atomic>

#include "db/Client.h"

namespace db {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

Attachment::Attachment(Firebird::IAttachment* handle, std::string poolKey)
    : handle_(handle), poolKey_(std::move(poolKey)), serial_(nextSerial++) {}

Attachment::~Attachment() {
  if (!handle_) return;
  try {
    client::QuietStatus st;
    handle_->detach(&st);
    // A failed detach (lost server) leaves the interface to be released.
    if (st.failed()) handle_->release();
  } catch (...) {
  }
}

bool Attachment::alive() const noexcept {
  try {
    client::QuietStatus st;
    handle_->ping(&st);
    return !st.failed();
  } catch (...) {
    return false;
  }
}

}  // namespace db
