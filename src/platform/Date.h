#pragma once
// Calendar dates and times without time zones, as the ERP stores them.
#include <string>

namespace platform {

struct Date {
  int year = 1900, month = 1, day = 1;
  friend auto operator<=>(const Date&, const Date&) = default;

  static Date today();
  // Days since 1 January 1900 and back (for date arithmetic).
  long serial() const;
  static Date fromSerial(long serial);
  Date addDays(long days) const { return fromSerial(serial() + days); }
  bool valid() const;
  // "dd/mm/yyyy", the pt-BR short date.
  std::string toShortString() const;
  // Parses "dd/mm/yyyy" (also d/m/yy); throws std::invalid_argument on bad text.
  static Date parseShort(const std::string& text);
};

struct DateTime {
  Date date;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
  static DateTime now();
  // "dd/mm/yyyy hh:mm:ss", the pt-BR short date and long time.
  std::string toString() const;
};

}  // namespace platform
