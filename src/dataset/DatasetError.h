#pragma once
#include <stdexcept>
#include <string>

namespace dataset {

// An error of the in-memory table: an operation the table's state does not
// allow ("Não é possível fazer esta operação numa lista vazia"), an unknown
// field, or a text that does not convert to the field's type. what() is the
// message the user sees.
class DatasetError : public std::runtime_error {
 public:
  explicit DatasetError(const std::string& message) : std::runtime_error(message) {}
  // The error's type as the error log prints it.
  static constexpr const char* className = "EDatabaseError";
};

}  // namespace dataset
