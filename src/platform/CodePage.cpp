/*
 * Decodes 8-bit text to UTF-8, through the system for foreign code pages and byte by byte through
 * the Windows-1252 table otherwise.
 */
#include "platform/CodePage.h"

#include "platform/Cp1252.h"
#include "platform/Utf8.h"
#include "platform/SystemCalls.h"

namespace platform {

namespace {

bool definedInCp1252(unsigned char byte) {
  return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

}  // namespace

std::string codePageToUtf8(int codePage, std::string_view bytes) {
  std::string out;
  const bool ownTable = codePage == 0 || codePage == 367 || codePage == 1200 || codePage == 1252;
  if (!ownTable && system::codePageToUtf8(codePage, bytes, out)) return out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The table maps undefined bytes to control characters, so they are filtered out here: 0x81
    // becomes U+FFFD, not U+0081.
    appendUtf8(out, definedInCp1252(byte) ? cp1252ToUnicode(byte) : U'\uFFFD');
  }
  return out;
}

}  // namespace platform
