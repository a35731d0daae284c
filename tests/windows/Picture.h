/*
 * Loads a screenshot and tells the colour of a pixel, or how many pixels of a rectangle have a
 * colour. Picture::read fills the bytes and the layout that at() computes with, and count() asks
 * at() for each pixel. inPicture gives a control's rectangle in the same top-left coordinates,
 * ready for count().
 */
#pragma once
// A screenshot read back (the 24-bit bottom-up BMP winview::saveScreenshot
// writes), to check what it shows.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace win32test {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;
  std::size_t offset = 0, stride = 0;

  static Picture read(const std::filesystem::path& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Shorter than the two BMP headers, 14 and 40 bytes: width and height stay 0.
    if (p.bytes.size() < 54) return p;
    auto u32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(p.bytes[at] | p.bytes[at + 1] << 8 | p.bytes[at + 2] << 16 |
                                        static_cast<std::uint32_t>(p.bytes[at + 3]) << 24);
    };
    p.offset = u32(10);
    p.width = static_cast<int>(u32(18));
    p.height = static_cast<int>(u32(22));
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, so the stride is 16.
    p.stride = (static_cast<std::size_t>(p.width) * 3 + 3) & ~static_cast<std::size_t>(3);
    return p;
  }
  COLORREF at(int x, int y) const {
    // y counts from the top, while the file's first row is the bottom one. Bytes are in blue,
    // green, red order.
    const std::size_t i = offset + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
    return i + 2 < bytes.size() ? RGB(bytes[i + 2], bytes[i + 1], bytes[i]) : CLR_INVALID;
  }
  // Pixels of `colour` in the rectangle.
  int count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == colour;
    return n;
  }
};

// A control's window within the screenshot of the form's window.
inline RECT inPicture(HWND form, HWND control) {
  RECT outer, inner;
  GetWindowRect(form, &outer);
  GetWindowRect(control, &inner);
  OffsetRect(&inner, -outer.left, -outer.top);
  return inner;
}

}  // namespace win32test
