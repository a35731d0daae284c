/*
 * Builds wide strings in one malloc block and hands out a pointer past the length field, which
 * freeing must step back over.
 */
#include "platform/WideString.h"

#include <cstdlib>
#include <cstring>

namespace platform {

std::uint16_t* newWideString(std::u16string_view text) {
  const std::size_t bytes = text.size() * sizeof(char16_t);
  // Two units take 4 + 4 + 2 = 10 bytes, and the length field holds 4, leaving out the NUL.
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(char16_t)));
  if (!block) return nullptr;
  const auto byteLength = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &byteLength, sizeof byteLength);
  auto* units = reinterpret_cast<std::uint16_t*>(block + sizeof(std::uint32_t));
  if (bytes) std::memcpy(units, text.data(), bytes);
  units[text.size()] = 0;
  return units;
}

void freeWideString(std::uint16_t* text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

}  // namespace platform
