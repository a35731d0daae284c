/*
 * Allocates and frees wide strings as BSTRs: a string from newWideString belongs to the caller and
 * must go back through freeWideString, not through delete or free.
 */
#include "platform/WideString.h"

#include <windows.h>
#include <oleauto.h>

namespace platform {

std::uint16_t* newWideString(std::u16string_view text) {
  static_assert(sizeof(OLECHAR) == sizeof(char16_t));
  return reinterpret_cast<std::uint16_t*>(
      SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size())));
}

void freeWideString(std::uint16_t* text) { SysFreeString(reinterpret_cast<BSTR>(text)); }

}  // namespace platform
