#pragma once
// How long the database layer waits, in whole seconds, for what it does not
// control: a server to answer a connection, a row another transaction holds,
// a server to answer one call on an attachment it already has, and a store's
// whole read by the readers that read every store at once.
//
// Each limit is the built-in default, replaced by what the configuration
// file gives (setConfiguredLimits, from "dbconfig.ini"), replaced in turn by
// the environment: PRELVANTO_CONNECT_TIMEOUT, PRELVANTO_LOCK_TIMEOUT,
// PRELVANTO_ANSWER_TIMEOUT, PRELVANTO_READ_TIMEOUT. A value that is no whole
// number from 1 to 3600 is ignored. Read from any thread.
#include <optional>

namespace db {

struct Limits {
  // A server that accepts the connection and never answers, or does not
  // accept it at all: the attach fails after this long (the client's
  // connect timeout).
  int connectSeconds = 5;
  // An update of a row another transaction changed and has not committed
  // waits this long, then fails with the lock-conflict error.
  int lockSeconds = 5;
  // A server that has the attachment and stops answering in the middle of a
  // call (a statement, a fetch, a commit): the call fails after this long
  // and the attachment is cut. Never less than the lock limit and a second,
  // since a statement waiting for a row on the server hears nothing from it
  // for as long as the lock limit.
  int answerSeconds = 15;
  // One store's part of a read of every store (the chain's footer total):
  // after this long the store is reported as not answering and its
  // attachment is cut, while the other stores are shown.
  int readSeconds = 15;
};

inline constexpr Limits kDefaultLimits{};

// The limits in force.
Limits limits();

// What the configuration file gives; a missing value keeps the default.
struct ConfiguredLimits {
  std::optional<int> connectSeconds, lockSeconds, answerSeconds, readSeconds;
};
void setConfiguredLimits(const ConfiguredLimits& configured);

}  // namespace db
