#include "db/DbError.h"

namespace db {

DbError::DbError(const std::string& message, std::vector<long> gdsCodes, int sqlCode)
    : std::runtime_error(message), gdsCodes_(std::move(gdsCodes)), sqlCode_(sqlCode) {}

}  // namespace db
