/*
 * Cuts a script into statements in one forward scan and runs them in order. The scan keeps two
 * things: where the current statement starts and which terminator is in force. Quoted text and
 * comments are stepped over as a whole, so a terminator inside them goes unnoticed. A finished
 * piece either changes the terminator for the rest of the scan or joins the result.
 */
#include "schema/SqlScript.h"

#include <cctype>

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace schema {
namespace {

// pos must not lie beyond the end of text, or substr throws. Near the end the piece is shorter
// than what and compares unequal.
bool startsWith(std::string_view text, size_t pos, std::string_view what) {
  return text.substr(pos, what.size()) == what;
}

// The cast keeps negative char values away from isspace, where they are undefined behaviour.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Position after the blanks and comments starting at pos.
size_t skipBlanksAndComments(std::string_view text, size_t pos) {
  while (pos < text.size()) {
    if (isBlank(text[pos])) {
      ++pos;
    } else if (startsWith(text, pos, "--")) {
      size_t end = text.find('\n', pos);
      pos = end == std::string_view::npos ? text.size() : end + 1;
    } else if (startsWith(text, pos, "/*")) {
      size_t end = text.find("*/", pos + 2);
      // An unclosed comment swallows the rest of the script.
      pos = end == std::string_view::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  return pos;
}

std::string trimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && isBlank(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

// The new terminator when the statement is "SET TERM <new> [...]", else "".
std::string setTermArgument(std::string_view statement) {
  auto upper = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  };
  size_t pos = 0;
  auto word = [&]() {
    while (pos < statement.size() && isBlank(statement[pos])) ++pos;
    size_t start = pos;
    while (pos < statement.size() && !isBlank(statement[pos])) ++pos;
    return statement.substr(start, pos - start);
  };
  // With ";" in force, "SET TERM ^ ;" arrives here as "SET TERM ^" and gives "^". Keywords match
  // in either case.
  if (upper(word()) != "SET") return {};
  if (upper(word()) != "TERM") return {};
  return std::string(word());
}

}  // namespace

std::vector<std::string> splitSqlScript(std::string_view script) {
  std::vector<std::string> statements;
  std::string terminator = ";";
  size_t pos = skipBlanksAndComments(script, 0);
  size_t start = pos;

  // Closes the piece from start to end; an empty piece, as between two terminators in a row, is
  // dropped.
  auto finish = [&](size_t end) {
    std::string statement = trimRight(script.substr(start, end - start));
    std::string newTerminator = setTermArgument(statement);
    if (!newTerminator.empty()) {
      terminator = newTerminator;
    } else if (!statement.empty()) {
      statements.push_back(std::move(statement));
    }
  };

  while (pos < script.size()) {
    char c = script[pos];
    if (c == '\'' || c == '"') {
      // A literal or quoted identifier; a doubled quote stays inside it.
      ++pos;
      while (pos < script.size()) {
        if (script[pos] == c) {
          if (pos + 1 < script.size() && script[pos + 1] == c) {
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        ++pos;
      }
    } else if (startsWith(script, pos, "--") || startsWith(script, pos, "/*")) {
      // A comment within a statement stays in its text; only the scan position moves past it.
      pos = skipBlanksAndComments(script, pos);
    } else if (startsWith(script, pos, terminator)) {
      size_t end = pos + terminator.size();  // finish() may change the terminator
      finish(pos);
      pos = skipBlanksAndComments(script, end);
      start = pos;
    } else {
      ++pos;
    }
  }
  if (start < script.size()) finish(script.size());
  return statements;
}

void runSqlScript(db::Database& database, std::string_view script) {
  for (const std::string& statement : splitSqlScript(script)) {
    db::Transaction transaction(database);
    transaction.start();
    db::Query query(transaction);
    query.setSql(statement);
    query.execute();
    transaction.commit();
  }
}

}  // namespace schema
