#pragma once
// Inside db/ only: the Firebird client's entry points and its errors as
// DbError.
#include <firebird/Interface.h>

#include "db/DbError.h"

namespace db::client {

// The client's master interface. The first call points the FIREBIRD
// environment variable at the project's embedded engine configuration when
// it is not set (see Client.cpp).
Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// The status's errors as a DbError: what() is the client's own text, every
// line of the status vector joined by "\n".
DbError toError(const Firebird::IStatus* status);

// A status for one or more client calls that throws DbError as soon as a
// call fails (as the client's ThrowStatusWrapper does with its own type).
class Status : public Firebird::BaseStatusWrapper<Status> {
 public:
  Status() : BaseStatusWrapper(master()->getStatus()) {}
  ~Status() { status->dispose(); }
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  static void checkException(Status* s) {
    if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS)) throw toError(s->status);
  }
};

// A status that records failures without throwing, for clean-up paths.
class QuietStatus : public Firebird::CheckStatusWrapper {
 public:
  QuietStatus() : CheckStatusWrapper(master()->getStatus()) {}
  ~QuietStatus() { status->dispose(); }
  QuietStatus(const QuietStatus&) = delete;
  QuietStatus& operator=(const QuietStatus&) = delete;
  bool failed() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
};

}  // namespace db::client
