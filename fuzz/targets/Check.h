#pragma once
// Helpers of the fuzz target bodies (internal to fuzz/targets).
#include <string>

#include "Targets.h"

namespace fuzz {

inline void check(bool ok, const std::string& what) {
  if (!ok) throw Finding(what);
}

// Printable form of a few bytes for a finding's message.
std::string shown(std::string_view bytes, std::size_t max = 80);

}  // namespace fuzz
