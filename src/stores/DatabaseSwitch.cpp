#include "stores/DatabaseSwitch.h"

#include <atomic>
#include <exception>

#include "db/Database.h"

namespace stores {

namespace {
std::atomic<std::uint64_t> connects{0};
}

std::uint64_t routingConnects() { return connects.load(); }
void countRoutingConnect() { ++connects; }

void switchDatabase(db::Database& connection, const std::string& databaseName) {
  connection.disconnect();
  connection.setDatabaseName(databaseName);
  countRoutingConnect();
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
  switchDatabase(connection, back);
}

}  // namespace stores
