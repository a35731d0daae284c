#pragma once
// Inside db/ only: owning wrappers for the client's interfaces. Each ends its
// object when it goes out of scope, the way the client asks for that object
// (a statement is freed, a cursor closed, a blob being written cancelled,
// metadata released, a parameter-block builder disposed). When that end fails
// (lost connection), the client's object is still released. Never throws.
//
// After a call that ends the object itself on success (close(), free(),
// cancel() of the client), call dismiss() so that the wrapper does not end it
// again.
#include <utility>

#include <firebird/Interface.h>

namespace db {

namespace ending {
void freeStatement(Firebird::IStatement* p) noexcept;
void closeCursor(Firebird::IResultSet* p) noexcept;
void cancelBlob(Firebird::IBlob* p) noexcept;
void closeBlob(Firebird::IBlob* p) noexcept;
void release(Firebird::IMessageMetadata* p) noexcept;
void release(Firebird::IMetadataBuilder* p) noexcept;
void dispose(Firebird::IXpbBuilder* p) noexcept;
}  // namespace ending

template <typename T, void (*End)(T*) noexcept>
class Owned {
 public:
  Owned() = default;
  explicit Owned(T* p) noexcept : p_(p) {}
  ~Owned() { reset(); }
  Owned(Owned&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Owned& operator=(Owned&& o) noexcept {
    if (this != &o) reset(std::exchange(o.p_, nullptr));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // Ends the held object (if any) and holds `p`.
  void reset(T* p = nullptr) noexcept {
    if (p_) End(p_);
    p_ = p;
  }
  // Lets go of the object without ending it (the client ended it already).
  void dismiss() noexcept { p_ = nullptr; }

 private:
  T* p_ = nullptr;
};

using StatementHandle = Owned<Firebird::IStatement, ending::freeStatement>;
using CursorHandle = Owned<Firebird::IResultSet, ending::closeCursor>;
using NewBlobHandle = Owned<Firebird::IBlob, ending::cancelBlob>;
using OpenBlobHandle = Owned<Firebird::IBlob, ending::closeBlob>;
using MetadataHandle = Owned<Firebird::IMessageMetadata, ending::release>;
using MetadataBuilderHandle = Owned<Firebird::IMetadataBuilder, ending::release>;
using XpbHandle = Owned<Firebird::IXpbBuilder, ending::dispose>;

}  // namespace db
