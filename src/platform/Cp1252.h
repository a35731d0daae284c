#pragma once
// Windows-1252, the code page of the files shared with the Windows world
// (INI files, the error log). Text inside the program is UTF-8.
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Windows-1252. A character the code page lacks, and every
// malformed byte (platform/Utf8.h), becomes '?' ("ação €" gives the bytes
// 61 E7 E3 6F 20 80).
std::string utf8ToCp1252(std::string_view utf8);
// Windows-1252 to UTF-8; every byte maps. The five bytes the code page leaves
// undefined (81 8D 8F 90 9D) map to the C1 controls of the same value, as
// Windows does, so that utf8ToCp1252(cp1252ToUtf8(x)) == x for any bytes x.
std::string cp1252ToUtf8(std::string_view cp1252);

// The Unicode code point of one Windows-1252 byte.
char32_t cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int unicodeToCp1252(char32_t codePoint);

}  // namespace platform
