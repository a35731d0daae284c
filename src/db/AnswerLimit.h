#pragma once
// Inside db/ only: one call of the client on a server's attachment (a
// statement, a fetch, a commit), given the answer limit (db/Limits.h). A
// server can stop answering after it gave the attachment (it froze, the
// network went without a word); the client would then wait without end.
// While an AnswerLimit lives, the attachment is cut once the limit runs out
// (Attachment::cut), which makes the blocked call fail at once; noAnswer()
// is then the error to report instead of the client's. Nothing is armed for
// an attachment of the embedded engine, whose calls wait on no network (and
// on locks only as long as the lock limit).
//
//   const AnswerLimit limit(attachment);
//   ... the client's call ...
//   if (failed && limit.expired()) throw limit.noAnswer();
//
// or withinAnswerLimit(attachment, call) for a call that throws DbError.
// The attachment must outlive the AnswerLimit.
#include <optional>
#include <string>
#include <utility>

#include "db/DbError.h"
#include "db/Deadline.h"

namespace db {

class Attachment;

class AnswerLimit {
 public:
  explicit AnswerLimit(Attachment& attachment);
  AnswerLimit(const AnswerLimit&) = delete;
  AnswerLimit& operator=(const AnswerLimit&) = delete;

  // The limit ran out and the attachment was cut.
  bool expired() const { return deadline_ && deadline_->expired(); }
  // "O servidor do banco de dados NAME não respondeu em N segundos." It is
  // no connection failure (DbError::connectionFailure): attaching again at
  // once would wait as long on the same server; the next transaction start
  // finds the cut attachment and attaches anew then.
  DbError noAnswer() const;

 private:
  Attachment& attachment_;
  int seconds_ = 0;
  std::optional<Deadline> deadline_;
};

// The error of a server that did not answer within `seconds`.
DbError noAnswerError(const std::string& databaseName, int seconds);

// Before an attach to a server: when a call on an attachment to the same
// database name was cut by the answer limit less than the answer limit ago,
// throws that limit's noAnswerError at once instead of attaching. The
// window's next handlers of the same action (and the other readers of the
// same store) then report the silent server at once instead of each waiting
// the connect limit; once the limit has passed again, an attach is tried.
void refuseWhileRecentlySilent(const std::string& databaseName);

template <class Call>
decltype(auto) withinAnswerLimit(Attachment& attachment, Call&& call) {
  const AnswerLimit limit(attachment);
  try {
    return std::forward<Call>(call)();
  } catch (const DbError&) {
    if (limit.expired()) throw limit.noAnswer();
    throw;
  }
}

}  // namespace db
