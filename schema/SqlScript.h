#pragma once
// Splitting an SQL script into statements the way isql reads it, and running
// such a script on a database.
//
// A statement ends with the current terminator (";" at the start). The
// isql command "SET TERM <new> <current>" changes the terminator, so stored
// procedure and trigger bodies, which hold ";" themselves, are written
// between "SET TERM ^ ;" and "SET TERM ; ^" and end with "^". A terminator
// inside a string literal ('...', with '' for a quote), a quoted identifier
// ("..."), a line comment (-- ...) or a block comment (/* ... */) does not end
// a statement. Comments and blanks before a statement are dropped; the SET
// TERM commands are consumed by the splitter and never returned.
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Database;
}

namespace schema {

// The statements of the script, in order, without their terminators. Text
// after the last terminator that holds more than blanks and comments is
// returned as a last statement. An empty script gives no statement; none of
// this is an error.
std::vector<std::string> splitSqlScript(std::string_view script);

// Runs every statement of the script on the connected database, each in a
// transaction of its own that is committed at once (metadata created by one
// statement is then visible to the next). Throws db::DbError with the client's
// message at the first failing statement; the statements before it stay
// committed.
void runSqlScript(db::Database& database, std::string_view script);

}  // namespace schema
