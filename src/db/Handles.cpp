/*
 * Ends the client's objects for the owning wrappers, letting no exception out, since this runs in
 * destructors. Statements, cursors and blobs share one path that tries the client's own ending
 * call and falls back to release().
 */
#include "db/Handles.h"

#include "db/CallRecord.h"
#include "db/Client.h"

namespace db::ending {

namespace {

// Ends `p` with `end`; a failed end leaves the interface to be released.
template <typename T, typename End>
void endOrRelease(T* p, End end) noexcept {
  try {
    client::QuietStatus st;
    end(p, &st);
    // Only after a failure: a successful end has already given up the reference, and a second
    // release would touch a dead object.
    if (st.failed()) p->release();
  } catch (...) {
  }
}

}  // namespace

void freeStatement(Firebird::IStatement* p) noexcept {
  // Recorded while p is still alive, and in a try of its own, so that a throw here does not skip
  // the ending below.
  try {
    record::free(p);
  } catch (...) {
  }
  endOrRelease(p, [](Firebird::IStatement* s, client::QuietStatus* st) { s->free(st); });
}

void closeCursor(Firebird::IResultSet* p) noexcept {
  try {
    record::close(p);
  } catch (...) {
  }
  endOrRelease(p, [](Firebird::IResultSet* r, client::QuietStatus* st) { r->close(st); });
}

void cancelBlob(Firebird::IBlob* p) noexcept {
  endOrRelease(p, [](Firebird::IBlob* b, client::QuietStatus* st) { b->cancel(st); });
}

void closeBlob(Firebird::IBlob* p) noexcept {
  endOrRelease(p, [](Firebird::IBlob* b, client::QuietStatus* st) { b->close(st); });
}

void release(Firebird::IMessageMetadata* p) noexcept { p->release(); }
void release(Firebird::IMetadataBuilder* p) noexcept { p->release(); }
void dispose(Firebird::IXpbBuilder* p) noexcept { p->dispose(); }

}  // namespace db::ending
