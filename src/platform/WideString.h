#pragma once
// The host's wide strings: on Windows a COM BSTR (SysAllocStringLen,
// SysFreeString), elsewhere the same layout over malloc and free (the
// length in bytes in the four bytes before the first unit, a NUL after the
// last), which plugin/PluginInterface.h frees with pvWideStringFree.
#include <cstdint>
#include <string_view>

namespace platform {

// A new wide string holding `text`; nullptr when memory runs out. The
// receiver frees it with freeWideString (or, on Windows, SysFreeString).
std::uint16_t* newWideString(std::u16string_view text);
// Frees a string made by newWideString; nullptr is allowed.
void freeWideString(std::uint16_t* text);

}  // namespace platform
