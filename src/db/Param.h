#pragma once
// A value bound to a statement parameter (see Query for how each kind is
// converted to the parameter's type in the statement).
#include <string>

#include "platform/Date.h"

namespace db {

class Param {
 public:
  void setInt(long long v);
  void setDouble(double v);
  void setString(const std::string& utf8);
  void setDate(platform::Date d);
  void setDateTime(platform::DateTime t);
  void setNull();
  void setBool(bool v);

  // What was bound; a parameter never set is Unset (bound as null).
  enum class Type { Unset, Null, Int, Double, String, Date, DateTime, Bool };
  Type type() const { return type_; }
  long long intValue() const { return i_; }        // Int; Bool as 0 or 1
  double doubleValue() const { return d_; }        // Double
  const std::string& text() const { return s_; }   // String
  const platform::DateTime& dateTime() const { return t_; }  // Date (at midnight), DateTime

 private:
  Type type_ = Type::Unset;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
  platform::DateTime t_;
};

}  // namespace db
