#pragma once
// The screen's resolution and the form files' units. A form file places
// its controls in pixels of a 96 DPI screen (100 %); the Win32 front end
// draws them at the screen's resolution, so that at 120 DPI (125 %) or
// 144 DPI (150 %) the controls grow with their fonts and no text is cut.
//
// A host that declares itself DPI-aware (its manifest, or
// SetProcessDPIAware) sees the system's resolution here; for one that does
// not, Windows reports 96 and stretches the host's windows itself.
#include "ui/Control.h"
#include "winview/Win32.h"

namespace winview {

// Dots per inch of the screen as this process sees it (LOGPIXELSY of the
// screen), read once; 96 when it cannot be read.
int screenDpi();
// Form-file pixels to the screen's, rounded to the nearest; and back.
int toScreen(int designPixels);
int toDesign(int screenPixels);
ui::Geometry toScreen(const ui::Geometry& g);

}  // namespace winview
