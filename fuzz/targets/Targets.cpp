/*
 * Turns input bytes into printable text for findings, and lists the target bodies under their
 * names so that a caller can loop over them.
 */
#include "Targets.h"

#include <cstdio>

#include "Check.h"

namespace fuzz {

std::string shown(std::string_view bytes, std::size_t max) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < max; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // A backslash is escaped as well, as \x5C, so \x in the result always starts an escape.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (bytes.size() > max) out += "...";
  return out;
}

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"list_file", &listFile},     {"xlsx", &xlsx},
      {"xls", &xls},                {"ini_file", &iniFile},
      {"numeric_edit", &numericEdit}, {"named_params", &namedParams},
  };
  return all;
}

}  // namespace fuzz
