#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace db {

// A database client error. what() is the client's own message text, intact
// (the user and the error log see it); the class name is what the error log
// prints as the error's type.
class DbError : public std::runtime_error {
 public:
  DbError(const std::string& message, std::vector<long> gdsCodes = {}, int sqlCode = 0);
  const std::vector<long>& gdsCodes() const { return gdsCodes_; }
  int sqlCode() const { return sqlCode_; }
  static constexpr const char* className = "EIBInterBaseError";

 private:
  std::vector<long> gdsCodes_;
  int sqlCode_;
};

}  // namespace db
