// The main window with an empty workspace in the Win32 front end, under
// Wine on the virtual display: it writes a screenshot under the build
// folder and checks, on the real controls (their window rectangles, their
// texts measured in their own fonts), what a clerk would find wrong: a
// window larger than the screen, a control cut by the edge of what holds
// it, two controls of one container lying over one another, a text wider
// than its control, or two labels whose texts run into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Picture.h"
#include "Win32Input.h"
#include "ui/Controls.h"
#include "winview/Dpi.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/Screenshot.h"
#include "winview/WinFrontEnd.h"
#include "plugin/MainWindowSubsystems.h"
#include "workspace/TFormPrincipal.h"

namespace {

using namespace win32test;

// The window's rectangle in its parent's client coordinates.
RECT inParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// The width of a text in the window's own font.
int textWidth(HWND window, const std::wstring& text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

std::wstring trimmed(std::wstring s) {
  while (!s.empty() && s.back() == L' ') s.pop_back();
  while (!s.empty() && s.front() == L' ') s.erase(0, 1);
  return s;
}

// The panels that are meant to lie over the working area while they show.
bool liesOver(const ui::Control& c) { return c.name() == "panCompras" || c.name() == "Panel1"; }

// One window for every check: they only look at it.
class Win32MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    frontEnd = new winview::WinFrontEnd;
    ui::setFrontEnd(frontEnd);
    window = new workspace::TFormPrincipal(plugin::mainWindowSubsystems());
    // No database here: the rights an activation reads are not this
    // test's business.
    window->onActivate = nullptr;
    frontEnd->show(*window, nullptr);
    pump();
    view = frontEnd->viewOf(*window);
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
    ui::setFrontEnd(nullptr);
    delete frontEnd;
    frontEnd = nullptr;
  }
  void SetUp() override { ASSERT_NE(view, nullptr); }

  // The showing controls that have a window of their own, with it.
  static std::vector<std::pair<const ui::Control*, HWND>> shown() {
    std::vector<std::pair<const ui::Control*, HWND>> all;
    for (const ui::Control* c : window->controls()) {
      if (!c->showing()) continue;
      HWND w = view->windowOf(c->name());
      if (w && IsWindowVisible(w)) all.emplace_back(c, w);
    }
    return all;
  }

  static winview::WinFrontEnd* frontEnd;
  static workspace::TFormPrincipal* window;
  static winview::FormWindow* view;
};

winview::WinFrontEnd* Win32MainWindow::frontEnd = nullptr;
workspace::TFormPrincipal* Win32MainWindow::window = nullptr;
winview::FormWindow* Win32MainWindow::view = nullptr;

TEST_F(Win32MainWindow, ScreenshotOfTheEmptyWorkspace) {
  const std::filesystem::path folder(PRELVANTO_SCREENSHOT_DIR);
  std::filesystem::create_directories(folder);
  // "win32-main-window-1280x800.bmp": the screen of this run, and its
  // resolution where it is not 96 DPI ("...-1280x800-120dpi.bmp").
  std::string screen =
      std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
  if (winview::screenDpi() != 96) screen += "-" + std::to_string(winview::screenDpi()) + "dpi";
  const std::filesystem::path path = folder / ("win32-main-window-" + screen + ".bmp");
  std::filesystem::remove(path);
  ASSERT_TRUE(winview::saveScreenshot(view->hwnd(), path.string()));
  // What a person sees once it has painted: the white window, the grey
  // locked fields and black texts, not an empty or half-drawn frame.
  const win32test::Picture picture = win32test::Picture::read(path);
  RECT frame;
  GetWindowRect(view->hwnd(), &frame);
  ASSERT_EQ(picture.width, frame.right - frame.left);
  ASSERT_EQ(picture.height, frame.bottom - frame.top);
  const RECT all{0, 0, picture.width, picture.height};
  const int pixels = picture.width * picture.height;
  EXPECT_GT(picture.count(all, RGB(255, 255, 255)), pixels / 3) << "the white window";
  EXPECT_GT(picture.count(all, RGB(221, 221, 221)), pixels / 100) << "the locked fields";
  EXPECT_GT(picture.count(all, RGB(0, 0, 0)), pixels / 500) << "the texts";
}

TEST_F(Win32MainWindow, TheWindowFitsTheScreenAndScrollsToEveryPartOfTheDesign) {
  RECT work, frame;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(view->hwnd(), &frame);
  EXPECT_TRUE(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
              frame.bottom <= work.bottom)
      << "window " << describe(frame) << " on a work area of " << describe(work);
  RECT viewport, design;
  GetClientRect(view->viewport(), &viewport);
  GetClientRect(view->canvas(), &design);
  EXPECT_EQ(design.right, winview::toScreen(window->geometry()).width);
  EXPECT_EQ(design.bottom, winview::toScreen(window->geometry()).height);
  // Where the design is larger, the scroll bar reaches its far edge;
  // where it is smaller, it lies in the middle.
  for (int bar : {SB_HORZ, SB_VERT}) {
    const int designed = bar == SB_HORZ ? design.right : design.bottom;
    const int seen = bar == SB_HORZ ? viewport.right : viewport.bottom;
    if (designed > seen) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      ASSERT_TRUE(GetScrollInfo(view->viewport(), bar, &info));
      EXPECT_EQ(info.nMax + 1 - static_cast<int>(info.nPage), designed - seen);
    } else {
      const RECT canvas = inParent(view->canvas());
      EXPECT_NEAR(bar == SB_HORZ ? canvas.left : canvas.top, (seen - designed) / 2, 1) << "centred";
    }
  }
}

TEST_F(Win32MainWindow, NoControlIsCutByWhatHoldsIt) {
  int checked = 0;
  for (const auto& [c, w] : shown()) {
    ++checked;
    RECT holder;
    GetClientRect(GetParent(w), &holder);
    const RECT r = inParent(w);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= holder.right && r.bottom <= holder.bottom)
        << c->name() << " at " << describe(r) << " is cut by the edge of a holder of " << describe(holder);
  }
  EXPECT_GT(checked, 150);
}

TEST_F(Win32MainWindow, NoTwoControlsOfAContainerLieOverOneAnother) {
  const auto all = shown();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const auto& [a, wa] = all[i];
      const auto& [b, wb] = all[j];
      if (GetParent(wa) != GetParent(wb) || liesOver(*a) || liesOver(*b)) continue;
      const RECT ra = inParent(wa), rb = inParent(wb);
      RECT both;
      EXPECT_FALSE(IntersectRect(&both, &ra, &rb))
          << a->name() << " " << describe(ra) << " / " << b->name() << " " << describe(rb);
    }
}

TEST_F(Win32MainWindow, EveryTextFitsItsControlAndNoTwoLabelsRunTogether) {
  struct Drawn {
    const ui::Control* control;
    HWND window;
    int from, to, blank;
  };
  std::vector<Drawn> labels;
  for (const auto& [c, w] : shown()) {
    const std::wstring text = win32test::text(w);
    if (text.empty()) continue;
    RECT client;
    GetClientRect(w, &client);
    int needed = 0;
    if (c->kind() == ui::ControlKind::Label) {
      needed = textWidth(w, text);
    } else if (c->kind() == ui::ControlKind::CheckBox || c->kind() == ui::ControlKind::RadioButton) {
      // The box or circle, the gap after it, then the text.
      needed = GetSystemMetrics(SM_CXMENUCHECK) + textWidth(w, L" ") + textWidth(w, text);
    } else if (c->kind() == ui::ControlKind::Button) {
      needed = textWidth(w, text) + 2 * GetSystemMetrics(SM_CXEDGE);
    } else {
      continue;
    }
    EXPECT_LE(needed, client.right) << c->name() << " \"" << c->caption() << "\" needs " << needed << " of "
                                    << client.right;
    if (c->kind() != ui::ControlKind::Label) continue;
    // Where the label's text is drawn, by its alignment (blanks at either
    // end are not seen).
    const int width = textWidth(w, trimmed(text));
    const RECT r = inParent(w);
    int from = r.left;
    if (c->alignment() == ui::Align::Right) from = r.right - width;
    if (c->alignment() == ui::Align::Center) from = r.left + (r.right - r.left - width) / 2;
    labels.push_back({c, w, from, from + width, textWidth(w, L" ")});
  }
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const Drawn &a = labels[i], &b = labels[j];
      if (GetParent(a.window) != GetParent(b.window)) continue;
      const RECT ra = inParent(a.window), rb = inParent(b.window);
      if (ra.top >= rb.bottom || rb.top >= ra.bottom) continue;
      const int gap = std::max(a.from, b.from) - std::min(a.to, b.to);
      EXPECT_GE(gap, 2 * std::max(a.blank, b.blank))
          << a.control->name() << " \"" << a.control->caption() << "\" / " << b.control->name() << " \""
          << b.control->caption() << "\"";
    }
}

// A long amount in a field that is not being typed in is drawn in a smaller
// font, whole; the field gets the controls' font back when it fits again.
TEST_F(Win32MainWindow, ALongAmountShowsWholeInASmallerFont) {
  HWND e = view->windowOf("eNF");
  ASSERT_NE(e, nullptr);
  auto fontOf = [e] { return reinterpret_cast<HFONT>(SendMessageW(e, WM_GETFONT, 0, 0)); };
  window->eNF->setValue(1234567890123.0);
  pump();
  EXPECT_NE(fontOf(), winview::controlFont());
  RECT r{};
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  HDC dc = GetDC(e);
  HGDIOBJ old = SelectObject(dc, fontOf());
  const std::wstring text = L"1.234.567.890.123,00";
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(e, dc);
  EXPECT_LE(size.cx, r.right - r.left);
  window->eNF->setValue(0);
  pump();
  EXPECT_EQ(fontOf(), winview::controlFont());
}

}  // namespace
