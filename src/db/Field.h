#pragma once
// One column of a query's current row, read in the type the statement gives
// it and converted on request.
//
// Types as read: SMALLINT, INTEGER, BIGINT -> Int; NUMERIC/DECIMAL with
// decimals -> Double (its exact digits are kept too, for asString); FLOAT,
// DOUBLE PRECISION -> Double; CHAR, VARCHAR, BLOB -> String (UTF-8; a CHAR
// keeps its trailing blanks up to its declared length, as the engine pads
// it; a blob's bytes as stored, text blobs in UTF-8); DATE -> Date,
// TIMESTAMP -> DateTime, TIME -> Time (date part 1900-01-01); BOOLEAN ->
// Bool.
//
// Conversions:
// - asString: integers in decimal; numbers with up to 15 significant digits,
//   '.' as decimal point, no thousands separator, no trailing zeros
//   ("12.5", "0.1", "1E-5", "1E20"); a NUMERIC from its exact digits; dates
//   "dd/mm/yyyy", timestamps "dd/mm/yyyy hh:mm:ss" (just the date at
//   midnight), times "hh:mm:ss"; booleans "True" / "False".
// - asInt of a number rounds to the nearest integer, ties to even (2.5
//   gives 2, 3.5 gives 4); of text parses a whole integer; of a boolean
//   gives 0 or 1.
// - asDouble of text parses it ("12,5", "12.5", "1.234,56" as for binds).
// - asDate / asDateTime of text parses "dd/mm/yyyy[ hh:mm[:ss]]"; of a
//   timestamp takes its date; of a date gives midnight; of a time gives the
//   time on 1900-01-01.
// - Text that does not parse, and a date asked as a number (or the reverse),
//   throw ConversionError.
// - A null reads 0, "" or 1900-01-01 00:00:00.
#include <stdexcept>
#include <string>

#include "platform/Date.h"

namespace db {

// A field value that cannot be read as the asked type ("abc" as a number).
class ConversionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
  static constexpr const char* className = "EConvertError";
};

class Field {
 public:
  enum class Type { Int, Double, String, Date, DateTime, Other, Time, Bool };

  Field() = default;
  explicit Field(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  Type type() const { return type_; }
  bool isNull() const { return null_; }

  long long asInt() const;
  double asDouble() const;
  std::string asString() const;
  platform::Date asDate() const;
  platform::DateTime asDateTime() const;
  bool asBool() const;  // a number not 0, or the text "true"/"1" (any case)

 private:
  friend class RowReader;  // fills the value from the statement's message

  std::string name_;
  bool null_ = true;
  Type type_ = Type::Other;
  long long i_ = 0;  // Int, Bool (0 or 1), and the digits of a NUMERIC read as Double
  int scale_ = 0;    // decimals of a NUMERIC/DECIMAL read as Double (i_ holds its digits)
  double d_ = 0;
  std::string s_;
  platform::DateTime t_;
};

}  // namespace db
