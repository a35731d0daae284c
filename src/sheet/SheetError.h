#pragma once
#include <stdexcept>
#include <string>

namespace sheet {

// A workbook that cannot be read: the file cannot be opened, is not a
// workbook, is damaged or too large, or a worksheet number or cell address
// that does not exist. what() says which file and what is wrong, in
// Portuguese, for the user.
class SheetError : public std::runtime_error {
 public:
  explicit SheetError(const std::string& message) : std::runtime_error(message) {}
  // The error's type as the error log prints it: the class name the log's
  // readers know for spreadsheet errors.
  static constexpr const char* className = "EOleException";
};

}  // namespace sheet
