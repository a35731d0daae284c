// Draws a bar chart of the window model with GDI: a bar per entry scaled to
// the largest, its label under it (a label "dez/25" in two lines, the month
// over the year), its value over it where the value fits the bar's width,
// the title and the unit along the top. It decides nothing about the
// figures.
#include <algorithm>
#include <cmath>
#include <string>

#include "ui/BarChart.h"
#include "winview/ControlWindows.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

namespace {

// "1.234", as the footer writes its quantities.
std::wstring wholeNumber(double v) {
  std::wstring digits = std::to_wstring(std::llround(v));
  const bool negative = !digits.empty() && digits[0] == L'-';
  if (negative) digits.erase(0, 1);
  for (long i = static_cast<long>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, L'.');
  return negative ? L"-" + digits : digits;
}

}  // namespace

void BarChartWindow::paint(HDC dc, const RECT& client) {
  const auto& chart = static_cast<const ui::BarChart&>(control_);
  const auto& bars = chart.bars();
  const int width = client.right, height = client.bottom;
  FillRect(dc, &client, solidBrush(RGB(255, 255, 255)));
  FrameRect(dc, &client, solidBrush(RGB(160, 160, 160)));

  // The controls' font, smaller only where three letters would not fit a
  // bar's width.
  const int count = std::max<int>(1, static_cast<int>(bars.size()));
  const int slot = (width - 8) / count;
  LOGFONTW base{};
  GetObjectW(controlFont(), sizeof base, &base);
  HFONT font = nullptr;
  HGDIOBJ old = SelectObject(dc, controlFont());
  for (LONG h = base.lfHeight; h <= -9 && textWidth(dc, L"mmm") > slot + 2; ++h) {
    LOGFONTW smaller = base;
    smaller.lfHeight = h + 1;
    HFONT next = CreateFontIndirectW(&smaller);
    SelectObject(dc, next);
    if (font) DeleteObject(font);
    font = next;
  }
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = metrics.tmHeight;
  SetBkMode(dc, TRANSPARENT);

  SetTextColor(dc, RGB(0, 0, 128));
  drawText(dc, toWide(chart.caption()), RECT{4, 1, width - 4, 1 + line}, DT_LEFT | DT_VCENTER);
  SetTextColor(dc, RGB(90, 90, 90));
  drawText(dc, toWide(chart.unit()), RECT{4, 1, width - 4, 1 + line}, DT_RIGHT | DT_VCENTER);

  bool withYear = false;
  for (const auto& b : bars) withYear = withYear || b.label.find('/') != std::string::npos;
  const int labels = (withYear ? 2 : 1) * line;
  const RECT area{4, line + 2, width - 4, height - labels - 3};
  if (!bars.empty() && area.bottom - area.top > line) {
    double largest = 0;
    for (const auto& b : bars) largest = std::max(largest, b.value);
    const int base = area.bottom - 1;
    RECT axis{area.left, base, area.right, base + 1};
    FillRect(dc, &axis, solidBrush(RGB(200, 200, 200)));
    // The value over each bar takes a line of the bars' height.
    const int tallest = area.bottom - area.top - line;
    const double each = static_cast<double>(area.right - area.left) / static_cast<double>(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      const int left = area.left + static_cast<int>(each * static_cast<double>(i));
      const int right = area.left + static_cast<int>(each * static_cast<double>(i + 1));
      const auto& b = bars[i];
      int top = base;
      if (largest > 0 && b.value > 0) {
        const int h = std::max(1, static_cast<int>(std::lround(tallest * b.value / largest)));
        top = base - h + 1;
        RECT bar{left + 1, top, std::max(left + 2, right - 1), base + 1};
        FillRect(dc, &bar, solidBrush(RGB(46, 110, 180)));
      }
      const std::wstring value = wholeNumber(b.value);
      SetTextColor(dc, RGB(40, 40, 40));
      if (textWidth(dc, value) <= right - left)
        drawText(dc, value, RECT{left, top - line, right, top}, DT_CENTER | DT_BOTTOM);
      const std::wstring label = toWide(b.label);
      const size_t slash = label.find(L'/');
      SetTextColor(dc, RGB(70, 70, 70));
      drawText(dc, slash == std::wstring::npos ? label : label.substr(0, slash),
               RECT{left - 2, base + 2, right + 2, base + 2 + line}, DT_CENTER | DT_TOP);
      if (slash != std::wstring::npos)
        drawText(dc, label.substr(slash + 1), RECT{left - 2, base + 2 + line, right + 2, base + 2 + 2 * line},
                 DT_CENTER | DT_TOP);
    }
  }
  SelectObject(dc, old);
  if (font) DeleteObject(font);
}

}  // namespace winview
