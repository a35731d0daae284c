#pragma once
// The error that stopped a save run, passed on with what the run wrote said
// after its message (SaveRunLedger::report). The error it came from is kept:
// the log prints that error's type. A database error is passed on as a
// db::DbError instead, with its codes.
#include <exception>
#include <stdexcept>
#include <string>

namespace persist {

class SaveRunError : public std::runtime_error {
 public:
  SaveRunError(const std::string& message, std::exception_ptr original)
      : std::runtime_error(message), original_(std::move(original)) {}
  const std::exception_ptr& original() const { return original_; }

 private:
  std::exception_ptr original_;
};

}  // namespace persist
