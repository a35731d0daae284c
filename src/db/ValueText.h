#pragma once
// Inside db/ only: the text forms of values shared by Field (reading) and
// the binding of parameters (writing). Independent of the C locale.
#include <string>
#include <string_view>

#include "platform/Date.h"

namespace db::text {

std::string upper(std::string s);

// Up to 15 significant digits, shortest form, '.' as decimal point, the
// exponent written as "E-5" / "E20"; "NAN", "INF", "-INF".
std::string formatDouble(double v);

// The exact decimal text of a scaled integer (digits 1250, scale -2 gives
// "12.5"), without trailing zeros.
std::string formatScaled(long long digits, int scale);

// Number text with '.' as decimal point: "12,5" and "12.5" read 12.5; with
// both separators the last one is the decimal point ("1.234,56").
std::string normalizeNumber(std::string_view text);

// Each true when the whole text (blanks around it aside) is the value.
bool parseDouble(std::string_view text, double& out);      // as normalizeNumber reads it
bool parseInteger(std::string_view text, long long& out);  // whole decimal integer
bool parseTime(std::string_view text, platform::DateTime& out);      // "hh:mm[:ss[.zzz]]", the time only
bool parseDateTime(std::string_view text, platform::DateTime& out);  // "dd/mm/yyyy[ hh:mm[:ss[.zzz]]]"
bool parseBool(std::string_view text, bool& out);  // true/t/1/y/yes, false/f/0/n/no, any case

// "dd/mm/yyyy" at midnight, else "dd/mm/yyyy hh:mm:ss".
std::string dateTimeText(const platform::DateTime& t);
// "hh:mm:ss".
std::string timeText(const platform::DateTime& t);

}  // namespace db::text
