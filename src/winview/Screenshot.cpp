#include "winview/Screenshot.h"

#include <algorithm>
#include <vector>

#include "winview/WinText.h"

namespace winview {

namespace {

// Lets the display catch up for `ms` milliseconds: the pending paints are
// done, and the thread waits for messages, which is when Wine hands what a
// window painted to the X server (until then the screen shows the window
// as it was, and two pictures in a row may well be the same stale one).
void letThePaintingShow(DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&msg);
    const LONG left = static_cast<LONG>(until - GetTickCount());
    if (left <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_PAINT);
  }
}

}  // namespace

bool saveScreenshot(HWND window, const std::string& path) {
  RECT r;
  if (!GetWindowRect(window, &r)) return false;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // From the screen, as the person sees it.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the file keeps it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (bitmap && bits) {
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    // The display may show the painting a moment after it was done (Wine
    // draws through the X server): the picture is taken, after letting the
    // painting show, again until two in a row are the same.
    std::vector<unsigned char> previous;
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int attempt = 0; attempt < 20; ++attempt) {
      letThePaintingShow(50);
      ok = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY | CAPTUREBLT) != FALSE;
      GdiFlush();
      const auto* now = static_cast<const unsigned char*>(bits);
      if (!ok || (attempt > 0 && std::equal(previous.begin(), previous.end(), now))) break;
      previous.assign(now, now + size);
    }
    SelectObject(memory, old);
  }
  if (ok) {
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    info.bmiHeader.biSizeImage = imageSize;
    const std::wstring name = toWide(path);
    HANDLE out = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ok = out != INVALID_HANDLE_VALUE;
    if (ok) {
      DWORD written = 0;
      ok = WriteFile(out, &file, sizeof file, &written, nullptr) && written == sizeof file &&
           WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
           written == sizeof info.bmiHeader && WriteFile(out, bits, imageSize, &written, nullptr) &&
           written == imageSize;
      CloseHandle(out);
    }
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace winview
