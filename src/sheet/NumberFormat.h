#pragma once
// How a number format shows its numbers (internal to sheet/): the
// built-in formats by number, as both .xlsx and .xls number them, and a
// format code by its date, time and percent characters.
#include <string_view>

#include "sheet/CellValue.h"

namespace sheet {

// The built-in format `id` (0 General, 9 "0%", 14 "m/d/yy" ...); Plain for
// an id that is no built-in date, time or percent format.
CellValue::Shown builtInFormatShows(int id);
// A format code ("dd/mm/yyyy", "0.0%", "#,##0.00", "[h]:mm"): Percent when
// its first section has '%' outside quotes, escapes and brackets; Date
// when it has a day, month, year, hour or second part ('d', 'm', 'y',
// 'h', 's', elapsed [h] [m] [s]); Plain otherwise ("General", "0.00E+00").
CellValue::Shown formatCodeShows(std::string_view code);

}  // namespace sheet
