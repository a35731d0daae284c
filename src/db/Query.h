#pragma once
// A statement with ":name" parameters on a Transaction.
//
//   Query q(tra);
//   q.setSql("select Nome from Produtos where Codigo = :codigo");
//   q.param("codigo").setInt(1234567);
//   q.open();
//   while (!q.eof()) { use(q.field("NOME").asString()); q.next(); }
//
// Parameter names are case-insensitive and may repeat (each occurrence gets
// the same value). ":name" inside string literals ('...', q'{...}'), quoted
// identifiers ("...") and comments (-- and /* */) is left alone, and so is
// "::" or a ':' not followed by a name character (letter, digit, '_', '$').
// Inside an EXECUTE BLOCK body ":variable" is taken as a parameter too, so
// such blocks need their variables written without ':' where possible.
// Fields are found by name (the column alias) without regard to case.
// A lost attachment (DbError::connectionFailure): a select, by open() or
// execute(), that fails so is run once more on a new attachment
// (Database::reattachAfterLoss) when nothing attached again meanwhile and
// the transaction holds no writes; any other statement (which may change
// data: update, insert, delete, execute procedure) is sent once and its
// failure reported, never repeated. A failing fetch (next()) is reported.
// open() and execute() start the transaction when it is not active. Errors
// are DbError with the client's message.
//
// Binding: a parameter that was never set is bound as null. A value is
// converted to the parameter's type in the statement:
// - integers and doubles to numeric, integer and floating columns by the
//   engine's own conversion. A double into NUMERIC/DECIMAL or an integer
//   column is rounded half away from zero to the column's decimals, and the
//   engine allows for the binary error of the double: 1.005 into
//   NUMERIC(15,2) stores 1.01 (although the double is 1.00499999...), 2.675
//   stores 2.68, 2.5 into INTEGER stores 3, -2.5 stores -3.
// - text to numbers: "12,5" and "12.5" both read 12.5; with both '.' and ','
//   the last one is the decimal separator ("1.234,56" is 1234.56). The
//   engine converts the decimal text exactly.
// - text to DATE "dd/mm/yyyy", to TIMESTAMP "dd/mm/yyyy hh:mm[:ss]", to TIME
//   "hh:mm[:ss]"; other text goes to the engine as it is (it takes ISO dates
//   and 'TODAY', and reports anything else with its own message).
// - numbers, dates and booleans to text columns as asString() formats them.
// - text to BLOB SUB_TYPE TEXT (and binary blobs) as its bytes; BOOLEAN from
//   setBool, integers (not 0 is true) or "true"/"false".
//
// Fields: see Field.
#include <memory>
#include <string>
#include <vector>

#include "db/Field.h"
#include "db/NamedParams.h"
#include "db/Param.h"
#include "db/Transaction.h"

namespace db {

class Query {
 public:
  explicit Query(Transaction& tra);
  ~Query();  // closes; never throws
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Transaction& transaction() const { return tra_; }
  void setSql(const std::string& sql);  // closes and clears the parameters
  const std::string& sql() const { return sql_; }
  // Throws DbError when the SQL has no such parameter (after setSql).
  Param& param(const std::string& name);
  bool hasParam(const std::string& name) const;
  // The parameter names (upper case), each once, in order of appearance.
  std::vector<std::string> paramNames() const;

  // A statement without result set (or execute procedure, whose output
  // values, like those of "returning", are then the fields). A select run
  // by execute() gives its first row as the fields.
  void execute();
  void open();     // a select; positions on the first row
  void close();    // never throws
  bool active() const;
  bool eof() const;
  void next();
  int fieldCount() const;
  // Throws DbError("Field 'X' not found") when absent.
  const Field& field(const std::string& name) const;
  const Field* findField(const std::string& name) const;
  // The position of the field `name` (as for field(name)), -1 when absent.
  // Positions stay the same for every open of the same text: a loop can find
  // them once and read field(int) on every row.
  int fieldIndex(const std::string& name) const;
  const Field& field(int index) const;
  // Rows changed by the last execute(), asked before the query is closed
  // (by close(), setSql(), or the end of its transaction); 0 afterwards.
  // The query holds its statement from an execute() until it is closed, so
  // the count costs its round trip through a server only when asked for.
  long long rowsAffected() const;

  // For Transaction: it ended (or is going away); drop what refers to it.
  void transactionEnded() noexcept;

 private:
  struct Impl;
  Transaction& tra_;
  std::string sql_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace db
