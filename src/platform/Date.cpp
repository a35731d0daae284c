/*
 * Converts between calendar dates, day numbers and dd/mm/yyyy text, and reads the local clock. Day
 * numbers pass through a count from 1970-01-01, which serial and fromSerial shift so that
 * 1900-01-01 is 0. parseShort first reads the digits and then checks the calendar with valid,
 * throwing std::invalid_argument when either fails. Two-digit years depend on today's date, so the
 * same text can mean another year later on.
 */
#include "platform/Date.h"

#include "platform/ConversionMessages.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/SystemCalls.h"

namespace platform {

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil).
long daysFromCivil(long y, long m, long d) {
  // Years are counted from March, which puts the leap day at the end of the year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const long kSerialBase = daysFromCivil(1900, 1, 1);

// Reads 1 to maxDigits decimal digits at text[pos]; false when there are none.
bool readNumber(const std::string& text, size_t& pos, int maxDigits, int& value, int& digits) {
  // Digits beyond maxDigits stay unread, so "123/" fails at the caller's test for the slash.
  value = 0;
  digits = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

std::tm localNow(std::chrono::system_clock::time_point tp) {
  return system::localCalendarTime(std::chrono::system_clock::to_time_t(tp));
}

}  // namespace

Date Date::today() { return DateTime::now().date; }

// 1970-01-01 gives 0 - (-25567) = 25567. The date is not checked here.
long Date::serial() const { return daysFromCivil(year, month, day) - kSerialBase; }

Date Date::fromSerial(long serial) {
  Date d;
  civilFromDays(serial + kSerialBase, d.year, d.month, d.day);
  return d;
}

bool Date::valid() const {
  // The month is tested before daysInMonth uses it as an index.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

std::string Date::toShortString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
  return buf;
}

Date Date::parseShort(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  int d = 0, m = 0, y = 0, digits = 0, yearDigits = 0;
  const bool ok = readNumber(text, pos, 2, d, digits) && pos < text.size() && text[pos++] == '/' &&
                  readNumber(text, pos, 2, m, digits) && pos < text.size() && text[pos++] == '/' &&
                  readNumber(text, pos, 4, y, yearDigits);
  while (ok && pos < text.size() && text[pos] == ' ') ++pos;
  if (!ok || pos != text.size() || yearDigits == 3)
    throw std::invalid_argument(notADate(text));
  if (yearDigits <= 2) {
    // Two-digit years fall in the hundred years around the current one
    // (the Windows "two digit year century window" of 50).
    const int pivot = today().year - 50;
    // In 2024 the pivot is 1974: 74 becomes 1974, while 73 becomes 1973, falls below it and moves
    // to 2073.
    y += pivot / 100 * 100;
    if (y < pivot) y += 100;
  }
  Date result{y, m, d};
  // Catches text of the right shape that names no day, such as 31/02/2024.
  if (!result.valid()) throw std::invalid_argument(notADate(text));
  return result;
}

DateTime DateTime::now() {
  // One clock reading feeds both the calendar fields and the milliseconds, so they belong to the
  // same instant.
  const auto tp = std::chrono::system_clock::now();
  const std::tm tm = localNow(tp);
  DateTime result;
  result.date = Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  result.hour = tm.tm_hour;
  result.minute = tm.tm_min;
  result.second = tm.tm_sec;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
  // Before 1970 the remainder is negative: -1 becomes 999.
  result.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
  return result;
}

std::string DateTime::toString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", date.toShortString().c_str(), hour, minute,
                second);
  return buf;
}

}  // namespace platform
