#pragma once
// The fonts and brushes the Win32 front end paints with, made once and
// shared by every window of the process until releaseGdiObjects.
#include "winview/Win32.h"

namespace winview {

// The controls' font: Tahoma 8 points, the Windows toolkit's default for
// forms; bold where the model asks.
HFONT controlFont(bool bold = false);
// The same face at `halfPoints` / 2 points (16 is the controls' font), for
// an amount drawn smaller so that it shows whole.
HFONT controlFontOfSize(int halfPoints, bool bold = false);
// A solid brush of the colour.
HBRUSH solidBrush(COLORREF colour);
// Frees every font and brush made so far (the front end going away).
void releaseGdiObjects();

}  // namespace winview
