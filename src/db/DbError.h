#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace db {

// A database client error. what() is the client's own message text, intact
// (the user and the error log see it); the class name is what the error log
// prints as the error's type.
//
// The text is every line of the client's status, as the client formats it,
// joined by "\n" (no line end at the end). A lock conflict reads
//   deadlock
//   -update conflicts with concurrent update
//   -concurrent transaction number is 1234
// and an unknown table
//   Dynamic SQL Error
//   -SQL error code = -204
//   -Table unknown
//   -NO_SUCH_TABLE
//   -At line 1, column 15
// gdsCodes() are the status's error codes in order (isc_deadlock first in
// the lock conflict), sqlCode() the SQL code the client derives (-913 there).
// A few errors of this layer's own (not connected, unknown parameter or
// field) carry no codes.
class DbError : public std::runtime_error {
 public:
  DbError(const std::string& message, std::vector<long> gdsCodes = {}, int sqlCode = 0);
  const std::vector<long>& gdsCodes() const { return gdsCodes_; }
  int sqlCode() const { return sqlCode_; }
  // The connection to the database is gone or cannot be made: the server
  // stopped or restarted, the network dropped, the server does not answer,
  // the database or the attachment was shut down ("Error reading data from
  // the connection.", "Unable to complete network request to host ...").
  bool connectionFailure() const;
  static constexpr const char* className = "EIBInterBaseError";

 private:
  std::vector<long> gdsCodes_;
  int sqlCode_;
};

// The connection failed while a transaction that had written was being
// committed: the commit may have reached the server, which may have
// committed it, while its answer was lost. What the transaction wrote is
// then neither known to be in the database nor known not to be.
class CommitAnswerLost : public DbError {
 public:
  explicit CommitAnswerLost(const DbError& error) : DbError(error) {}
};

}  // namespace db
