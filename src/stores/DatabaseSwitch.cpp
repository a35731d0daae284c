/*
 * Moves one connection to another database by reconnecting it under a new name, and wraps a piece
 * of work in a move there and back.
 */
#include "stores/DatabaseSwitch.h"

#include <exception>

#include "db/Database.h"

namespace stores {

void switchDatabase(db::Database& connection, const std::string& databaseName) {
  connection.disconnect();
  connection.setDatabaseName(databaseName);
  connection.connect();
}

void withDatabase(db::Database& connection, const std::string& target, const std::string& back,
                  const std::function<void()>& work) {
  try {
    switchDatabase(connection, target);
    work();
  } catch (...) {
    const std::exception_ptr first = std::current_exception();
    try {
      switchDatabase(connection, back);
    } catch (...) {
      // The first failure is the one to report.
    }
    std::rethrow_exception(first);
  }
  // Stands outside the try so that a failure here reaches the caller directly, without a second
  // attempt to go back.
  switchDatabase(connection, back);
}

}  // namespace stores
