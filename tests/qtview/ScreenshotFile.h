#pragma once
// Where a window test leaves the screenshot it takes for a person to look at.
#include <filesystem>
#include <string>

namespace qtwindowtest {

inline std::filesystem::path screenshot(const std::string& name) {
  return std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / name;
}

}  // namespace qtwindowtest
