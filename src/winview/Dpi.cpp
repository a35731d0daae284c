#include "winview/Dpi.h"

namespace winview {

int screenDpi() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    const int read = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return read > 0 ? read : 96;
  }();
  return dpi;
}

int toScreen(int designPixels) { return MulDiv(designPixels, screenDpi(), 96); }

int toDesign(int screenPixels) { return MulDiv(screenPixels, 96, screenDpi()); }

ui::Geometry toScreen(const ui::Geometry& g) {
  // Edges, not sizes, are scaled: neighbours that touch in the form file
  // touch on the screen too.
  const int left = toScreen(g.left), top = toScreen(g.top);
  return ui::Geometry{left, top, toScreen(g.left + g.width) - left, toScreen(g.top + g.height) - top};
}

}  // namespace winview
