/*
 * Hands out GDI handles from caches filled on first request: two slots for the 8-point fonts, a
 * map by size and weight for the others, a map by colour for brushes. Callers borrow the handles
 * and must not delete them. After releaseGdiObjects the old handles are dead, but the caches are
 * empty, so a later request makes new ones.
 */
#include "winview/Gdi.h"

#include <map>

#include "winview/Dpi.h"

namespace winview {

namespace {

HFONT fonts[2] = {nullptr, nullptr};
std::map<int, HFONT>& sizedFonts() {
  static std::map<int, HFONT> made;
  return made;
}
std::map<COLORREF, HBRUSH>& brushes() {
  static std::map<COLORREF, HBRUSH> made;
  return made;
}

}  // namespace

HFONT controlFont(bool bold) {
  HFONT& font = fonts[bold ? 1 : 0];
  if (!font) {
    // 8 points at the screen's resolution.
    const int height = -MulDiv(8, screenDpi(), 72);
    font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
  }
  return font;
}

HFONT controlFontOfSize(int halfPoints, bool bold) {
  if (halfPoints == 16) return controlFont(bold);
  // The key packs size and weight: 13 half-points give 26 regular and 27 bold.
  HFONT& font = sizedFonts()[halfPoints * 2 + (bold ? 1 : 0)];
  if (!font) {
    // Negative asks for character height, not cell height: 13 half-points at 96 dpi give -9.
    const int height = -MulDiv(halfPoints, screenDpi(), 144);
    font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
  }
  return font;
}

HBRUSH solidBrush(COLORREF colour) {
  auto& made = brushes();
  auto it = made.find(colour);
  if (it != made.end()) return it->second;
  HBRUSH brush = CreateSolidBrush(colour);
  made.emplace(colour, brush);
  return brush;
}

void releaseGdiObjects() {
  for (auto& [size, font] : sizedFonts())
    if (font) DeleteObject(font);
  sizedFonts().clear();
  for (HFONT& font : fonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
  for (auto& [colour, brush] : brushes()) DeleteObject(brush);
  brushes().clear();
}

}  // namespace winview
