#pragma once
// Moving the window's one connection between databases. Every routine that
// needs another database than the one the connection is on switches it there
// and back, since only one database is reachable at a time.
#include <functional>
#include <string>

namespace db {
class Database;
}

namespace stores {

// Points the connection at another database: disconnect, set the name,
// connect. Throws db::DbError with the client's message; the connection is
// then left disconnected, on the new name.
void switchDatabase(db::Database& connection, const std::string& databaseName);

// Runs `work` with the connection on `target` and puts it on `back`
// afterwards in every case: also when switching to `target` or the work
// fails. An error of the switch or of the work is passed on after the
// connection is back (an error of going back is then dropped, the first
// failure is the one to report); after successful work an error of going
// back is passed on.
void withDatabase(db::Database& connection, const std::string& target, const std::string& back,
                  const std::function<void()>& work);

}  // namespace stores
