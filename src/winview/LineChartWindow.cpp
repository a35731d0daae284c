// Draws a line chart of the window model with GDI: the title and a legend
// of the series' names on the top line, a vertical scale from 0 to a tenth
// above the highest value (amounts as "1.234,56"), the labels under the
// points, and each series as a line through its points in a colour of its
// own (a single point is a dot; a few points carry their amounts). It
// decides nothing about the figures.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "ui/LineChart.h"
#include "winview/ControlWindows.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

namespace {

// "1.234,56", as the window writes its amounts.
std::wstring amount(double v) {
  const long long cents = std::llround(std::fabs(v) * 100);
  std::wstring whole = std::to_wstring(cents / 100);
  for (long i = static_cast<long>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), 1, L'.');
  const long long rest = cents % 100;
  std::wstring text = whole + L"," + (rest < 10 ? L"0" : L"") + std::to_wstring(rest);
  return v < 0 && cents != 0 ? L"-" + text : text;
}

const COLORREF kSeriesColours[] = {RGB(200, 60, 40), RGB(46, 110, 180), RGB(60, 150, 60), RGB(150, 90, 170)};

// Up to this many points, each point's amount is written beside it.
constexpr int kLabelledPoints = 8;

COLORREF seriesColour(size_t i) { return kSeriesColours[i % std::size(kSeriesColours)]; }

// The box moved sideways, as little as needed, to lie between the two
// edges: a label at the first or the last point shows whole.
RECT inside(RECT box, int leftEdge, int rightEdge) {
  if (box.right > rightEdge) OffsetRect(&box, rightEdge - box.right, 0);
  if (box.left < leftEdge) OffsetRect(&box, leftEdge - box.left, 0);
  return box;
}

}  // namespace

void LineChartWindow::paint(HDC dc, const RECT& client) {
  const auto& chart = static_cast<const ui::LineChart&>(control_);
  const auto& labels = chart.labels();
  const auto& series = chart.series();
  const int width = client.right, height = client.bottom;
  FillRect(dc, &client, solidBrush(RGB(255, 255, 255)));
  FrameRect(dc, &client, solidBrush(RGB(160, 160, 160)));
  HGDIOBJ oldFont = SelectObject(dc, controlFont());
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = metrics.tmHeight;

  SetTextColor(dc, RGB(0, 0, 128));
  drawText(dc, toWide(chart.caption()), RECT{6, 2, width - 6, 2 + line}, DT_LEFT | DT_VCENTER);
  // The legend, right-aligned on the title's line.
  int x = width - 6;
  for (size_t i = series.size(); i-- > 0;) {
    const std::wstring name = toWide(series[i].name);
    x -= textWidth(dc, name);
    SetTextColor(dc, RGB(40, 40, 40));
    drawText(dc, name, RECT{x, 2, x + textWidth(dc, name), 2 + line}, DT_LEFT | DT_VCENTER);
    x -= 18;
    RECT swatch{x, 2 + line / 2 - 1, x + 14, 2 + line / 2 + 1};
    FillRect(dc, &swatch, solidBrush(seriesColour(i)));
    x -= 12;
  }

  double low = 0, high = 0, highest = 0;
  for (const auto& s : series)
    for (double v : s.values) {
      low = std::min(low, v);
      high = std::max(high, v);
      highest = std::max(highest, std::fabs(v));
    }
  const int scaleWidth = textWidth(dc, amount(highest)) + 12;
  const RECT plot{scaleWidth, line + 12, scaleWidth + std::max(1, width - scaleWidth - 16),
                  line + 12 + std::max(1, height - 2 * line - 22)};
  if (labels.empty()) {
    SetTextColor(dc, RGB(110, 110, 110));
    drawText(dc, L"Nenhum c\u00e1lculo com valores", plot, DT_CENTER | DT_VCENTER);
    SelectObject(dc, oldFont);
    return;
  }
  // From 0 (or the lowest value below it) to a tenth above the highest.
  high = high > 0 ? high * 1.1 : high;
  if (high - low < 0.01) high = low + 1;
  const int n = static_cast<int>(labels.size());
  auto xOf = [&](int i) {
    if (n <= 1) return (plot.left + plot.right) / 2;
    return plot.left + static_cast<int>(std::lround(static_cast<double>(plot.right - plot.left) * i / (n - 1)));
  };
  auto yOf = [&](double v) {
    return plot.bottom - static_cast<int>(std::lround((v - low) / (high - low) * (plot.bottom - plot.top)));
  };

  // The scale and its three lines: lowest, middle, highest.
  for (int k = 0; k <= 2; ++k) {
    const double v = low + (high - low) * k / 2;
    const int y = yOf(v);
    RECT rule{plot.left, y, plot.right, y + 1};
    FillRect(dc, &rule, solidBrush(RGB(225, 225, 225)));
    SetTextColor(dc, RGB(90, 90, 90));
    // The lowest stands on its line, clear of the labels under the points.
    const RECT box = k == 0 ? RECT{2, y - line, plot.left - 6, y} : RECT{2, y - line / 2, plot.left - 6, y + line / 2};
    drawText(dc, amount(v), box, DT_RIGHT | DT_VCENTER);
  }
  // The labels under the points, as many as fit without overlapping.
  const int labelWidth = textWidth(dc, L"00/00/0000") + 8;
  const int every = std::max(1, labelWidth * n / std::max(1, static_cast<int>(plot.right - plot.left)) + 1);
  SetTextColor(dc, RGB(70, 70, 70));
  // Inside the frame, clear of it by two pixels.
  const int leftEdge = 3, rightEdge = width - 3;
  for (int i = 0; i < n; i += every)
    drawText(dc, toWide(labels[static_cast<size_t>(i)]),
             inside(RECT{xOf(i) - labelWidth / 2, plot.bottom + 3, xOf(i) + labelWidth / 2, plot.bottom + 3 + line},
                    leftEdge, rightEdge),
             DT_CENTER | DT_TOP);

  for (size_t s = 0; s < series.size(); ++s) {
    const auto& values = series[s].values;
    HPEN pen = CreatePen(PS_SOLID, 2, seriesColour(s));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, solidBrush(seriesColour(s)));
    for (int i = 0; i < n; ++i) {
      const int px = xOf(i), py = yOf(values[static_cast<size_t>(i)]);
      if (i == 0)
        MoveToEx(dc, px, py, nullptr);
      else
        LineTo(dc, px, py);
    }
    for (int i = 0; i < n; ++i) {
      const int px = xOf(i), py = yOf(values[static_cast<size_t>(i)]);
      Ellipse(dc, px - 3, py - 3, px + 4, py + 4);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    // With few points each one's amount is written over it.
    if (n <= kLabelledPoints) {
      SetTextColor(dc, seriesColour(s));
      for (int i = 0; i < n; ++i) {
        const std::wstring text = amount(values[static_cast<size_t>(i)]);
        const int y = yOf(values[static_cast<size_t>(i)]);
        const int textRoom = textWidth(dc, text) + 4;
        // Right of the point, or left of it where the frame comes first.
        const bool leftOfPoint = xOf(i) + 5 + textRoom > rightEdge;
        const RECT box = leftOfPoint ? RECT{xOf(i) - 5 - textRoom, y - line - 2, xOf(i) - 5, y - 2}
                                     : RECT{xOf(i) + 5, y - line - 2, xOf(i) + 5 + textRoom, y - 2};
        drawText(dc, text, box, (leftOfPoint ? DT_RIGHT : DT_LEFT) | DT_BOTTOM);
      }
    }
  }
  SelectObject(dc, oldFont);
}

}  // namespace winview
