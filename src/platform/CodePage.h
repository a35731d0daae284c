#pragma once
// 8-bit text in a Windows code page, as old file formats store it (the
// strings of an Excel 5/95 workbook), read as UTF-8.
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 form of `bytes` in the code page numbered as Windows numbers
// them. Windows-1252 (also for 0, none named, 367 ASCII and 1200 UTF-16,
// whose 8-bit strings are Latin) is read by our own table; another code
// page through the system's conversion, and as Windows-1252 when the
// system does not know it. A byte the code page leaves undefined becomes
// U+FFFD ("a\x81" gives "a\uFFFD"). Never throws.
std::string codePageToUtf8(int codePage, std::string_view bytes);

}  // namespace platform
