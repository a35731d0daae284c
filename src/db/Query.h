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
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Transaction.h"
#include "platform/Date.h"

namespace db {

// The result of translating ":name" parameters to positional "?".
struct TranslatedSql {
  std::string sql;                  // with "?" in place of each parameter
  std::vector<std::string> names;   // upper-cased name for each "?", in order
};
TranslatedSql translateNamedParams(const std::string& sql);

// A field value that cannot be read as the asked type ("abc" as a number).
class ConversionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
  static constexpr const char* className = "EConvertError";
};

class Param {
 public:
  void setInt(long long v);
  void setDouble(double v);
  void setString(const std::string& utf8);
  void setDate(platform::Date d);
  void setDateTime(platform::DateTime t);
  void setNull();
  void setBool(bool v);
  // What was bound, for the query's own use.
  enum class Type { Unset, Null, Int, Double, String, Date, DateTime, Bool };
  Type type() const { return type_; }
  long long i = 0;
  double d = 0;
  std::string s;
  platform::DateTime t;

 private:
  Type type_ = Type::Unset;
};

// One column of the current row.
//
// Types as read: SMALLINT, INTEGER, BIGINT -> Int; NUMERIC/DECIMAL with
// decimals -> Double (the exact scaled integer is kept in i_ with scale_);
// FLOAT, DOUBLE PRECISION -> Double; CHAR, VARCHAR, BLOB -> String (UTF-8;
// a CHAR keeps its trailing blanks up to its declared length, as the engine
// pads it; a blob's bytes as stored, text blobs in UTF-8); DATE -> Date,
// TIMESTAMP -> DateTime, TIME -> Time (in t_, date part 1900-01-01);
// BOOLEAN -> Bool (i_ 0 or 1).
//
// Conversions, as the original components give them:
// - asString: integers in decimal; numbers with up to 15 significant digits,
//   '.' as decimal point, no thousands separator, no trailing zeros
//   ("12.5", "0.1", "1E-5", "1E20"); a NUMERIC from its exact digits; dates
//   "dd/mm/yyyy", timestamps "dd/mm/yyyy hh:mm:ss" (just the date at
//   midnight), times "hh:mm:ss"; booleans "True" / "False".
// - asInt of a number rounds to the nearest integer, ties to even (2.5
//   gives 2, 3.5 gives 4); of text parses a whole integer.
// - asDouble of text parses it ("12,5", "12.5", "1.234,56" as for binds).
// - asDate / asDateTime of text parses "dd/mm/yyyy[ hh:mm[:ss]]"; of a
//   timestamp takes its date; of a date gives midnight.
// - Text that does not parse, and a date asked as a number (or the reverse),
//   throw ConversionError.
// - A null reads 0, "" or 1900-01-01 00:00:00.
class Field {
 public:
  bool isNull() const { return null_; }
  long long asInt() const;
  double asDouble() const;
  std::string asString() const;
  platform::Date asDate() const;
  platform::DateTime asDateTime() const;
  bool asBool() const;  // a number not 0, or the text "true"/"1" (any case)
  const std::string& name() const { return name_; }

  // Filled by Query.
  std::string name_;
  bool null_ = true;
  enum class Type { Int, Double, String, Date, DateTime, Other, Time, Bool } type_ = Type::Other;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
  platform::DateTime t_;
  int scale_ = 0;  // decimals of a NUMERIC/DECIMAL read as Double (i_ holds its digits)
};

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
  const Field& field(int index) const;
  // Rows changed by the last execute().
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
