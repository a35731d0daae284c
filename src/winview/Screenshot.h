#pragma once
// Pictures of windows, for people to look at what the front end shows.
#include <string>

#include "winview/Win32.h"

namespace winview {

// Writes what the display shows of the window (with everything inside
// it) as a 24-bit BMP file; the folder must exist. Returns false when the
// picture could not be taken or written.
bool saveScreenshot(HWND window, const std::string& path);

}  // namespace winview
