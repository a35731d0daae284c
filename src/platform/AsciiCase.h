#pragma once
// Letter case of ASCII only, for names that are compared without regard to
// case (form file keywords and properties, list file fields, database file
// names). Bytes outside A-Z, a-z are left as they are, so UTF-8 text passes
// through unchanged ("Código" lowers to "código").
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLower(std::string s) {
  for (char& c : s) c = asciiLower(c);
  return s;
}

// Whether `a` and `b` are the same text but for the case of ASCII letters.
inline bool sameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

}  // namespace platform
