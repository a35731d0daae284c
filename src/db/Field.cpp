/*
 * Gives a column's stored value in whichever type the caller asks for. Each conversion answers a
 * null first, then switches on the type the column was read as, which decides the member that
 * holds the value: i_, d_, s_ or t_. Text goes through the parsers of db/ValueText.h, and text
 * they refuse ends in a ConversionError. asDate rests on asDateTime, and asBool on asDouble for
 * whatever is not text.
 */
#include "db/Field.h"

#include "platform/ConversionMessages.h"

#include <cmath>

#include "db/ValueText.h"

namespace db {

namespace {

[[noreturn]] void conversionFailed(const std::string& message) { throw ConversionError(message); }

}  // namespace

long long Field::asInt() const {
  // Tested before the type: a default-made field is null with type Other, which the switch below
  // would refuse.
  if (null_) return 0;
  switch (type_) {
    case Type::Int:
    case Type::Bool: return i_;
    case Type::Double: {
      const double rounded = std::nearbyint(d_);
      // Outside the 64-bit range (and NaN) there is no integer to give.
      if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18))
        conversionFailed(platform::notAnInteger(text::formatDouble(d_)));
      // The cast is undefined outside the range, so the check must come first. Its upper bound is
      // exclusive because 2^63 does not fit, while -2^63 does.
      return static_cast<long long>(rounded);
    }
    case Type::String: {
      long long v = 0;
      if (text::parseInteger(s_, v)) return v;
      conversionFailed(platform::notAnInteger(s_));
    }
    default: throw ConversionError("Field '" + name_ + "' cannot be read as an integer");
  }
}

double Field::asDouble() const {
  if (null_) return 0;
  switch (type_) {
    case Type::Int:
    case Type::Bool: return static_cast<double>(i_);
    case Type::Double: return d_;
    case Type::String: {
      double v = 0;
      if (text::parseDouble(s_, v)) return v;
      conversionFailed(platform::notANumber(s_));
    }
    default: throw ConversionError("Field '" + name_ + "' cannot be read as a number");
  }
}

std::string Field::asString() const {
  if (null_) return {};
  switch (type_) {
    case Type::Int: return std::to_string(i_);
    // A negative scale marks a NUMERIC, whose digits are in i_: 1234 with scale -2 stands for
    // 12.34, untouched by the rounding of d_.
    case Type::Double: return scale_ < 0 ? text::formatScaled(i_, scale_) : text::formatDouble(d_);
    case Type::String: return s_;
    case Type::Date: return t_.date.toShortString();
    case Type::DateTime: return text::dateTimeText(t_);
    case Type::Time: return text::timeText(t_);
    case Type::Bool: return i_ ? "True" : "False";
    case Type::Other: return s_;
  }
  return s_;
}

platform::Date Field::asDate() const { return asDateTime().date; }

platform::DateTime Field::asDateTime() const {
  if (null_) return {};
  switch (type_) {
    case Type::Date:
    case Type::DateTime:
    case Type::Time: return t_;
    case Type::String: {
      platform::DateTime t;
      if (text::parseDateTime(s_, t)) return t;
      conversionFailed(platform::notADateAndTime(s_));
    }
    default: throw ConversionError("Field '" + name_ + "' cannot be read as a date");
  }
}

bool Field::asBool() const {
  if (null_) return false;
  if (type_ == Type::String) {
    bool b = false;
    if (text::parseBool(s_, b)) return b;
    conversionFailed(platform::notABoolean(s_));
  }
  // Compared as a double, so 0.4 is true although asInt gives 0 for it; a date or time throws
  // here.
  return asDouble() != 0;
}

}  // namespace db
