// The main window in the Win32 front end, under Wine on the virtual display,
// made smaller than its design so that it scrolls both ways: whatever
// moves the focus (Tab, Shift+Tab, Enter, a label's mnemonic, a click on a
// control half scrolled away, the window coming back after a box over it
// closed) scrolls the window so that the focused control shows whole. Keys
// and clicks are posted as the system delivers them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Win32Input.h"
#include "plugin/MainWindowSubsystems.h"
#include "ui/Controls.h"
#include "ui/ExceptionHandler.h"
#include "winview/FormWindow.h"
#include "winview/WinFrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace {

using namespace win32test;

class Win32FocusInView : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::setFrontEnd(&frontEnd);
    window = std::make_unique<workspace::TFormPrincipal>(plugin::mainWindowSubsystems());
    // No database here: the rights an activation reads are not this
    // test's business.
    window->onActivate = nullptr;
    frontEnd.show(*window, nullptr);
    pump();
    view = frontEnd.viewOf(*window);
    ASSERT_NE(view, nullptr);
    // A window a person made smaller than the design, on any screen of the
    // run: it scrolls both ways.
    ShowWindow(view->hwnd(), SW_RESTORE);
    SetWindowPos(view->hwnd(), nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    pump();
  }
  void TearDown() override {
    window.reset();
    ui::setFrontEnd(nullptr);
  }

  // The window lies whole inside the viewport.
  ::testing::AssertionResult inSight(HWND window, const std::string& name) const {
    RECT seen, r;
    GetClientRect(view->viewport(), &seen);
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, view->viewport(), reinterpret_cast<POINT*>(&r), 2);
    if (r.left >= 0 && r.top >= 0 && r.right <= seen.right && r.bottom <= seen.bottom)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " at " << r.left << "," << r.top << " " << r.right - r.left
                                         << "x" << r.bottom - r.top << " in " << seen.right << "x" << seen.bottom;
  }

  // The window of the focused control lies whole inside the viewport.
  ::testing::AssertionResult focusInSight() const {
    const ui::Control* c = window->focused();
    if (!c) return ::testing::AssertionFailure() << "nothing focused";
    return inSight(GetFocus(), c->name());
  }

  // Without a database no product loads: the empty workspace keeps most
  // fields disabled, and the window's handlers send the focus back to the
  // code field. Here every field is enabled, as a load enables them, and
  // the handlers are left out, so that a walk is the front end's and the
  // model's alone and reaches every part of the window.
  void enableEveryField() {
    window->onKeyDown = nullptr;
    window->onKeyPress = nullptr;
    ui::runEvent([&] {
      for (ui::Control* c : window->controls()) {
        c->onEnter = c->onExit = c->onChange = c->onClick = nullptr;
        c->onKeyDown = nullptr;
        c->onKeyPress = nullptr;
        c->setEnabled(true);
      }
    });
    pump();
  }

  // Whether the design is larger than the viewport (the window scrolls).
  bool scrolls() const {
    RECT seen, design;
    GetClientRect(view->viewport(), &seen);
    GetClientRect(view->canvas(), &design);
    return design.right > seen.right || design.bottom > seen.bottom;
  }

  // The canvas's place in the viewport (how far it is scrolled).
  POINT scrolled() const {
    RECT r;
    GetWindowRect(view->canvas(), &r);
    MapWindowPoints(HWND_DESKTOP, view->viewport(), reinterpret_cast<POINT*>(&r), 2);
    return POINT{r.left, r.top};
  }

  // Scrolls the viewport to its bottom right corner, as a person drags
  // the bars.
  void scrollToTheEnd() {
    SendMessageW(view->viewport(), WM_HSCROLL, SB_BOTTOM, 0);
    SendMessageW(view->viewport(), WM_VSCROLL, SB_BOTTOM, 0);
    pump();
  }

  winview::WinFrontEnd frontEnd;
  std::unique_ptr<workspace::TFormPrincipal> window;
  winview::FormWindow* view = nullptr;
};

// Tab, then Shift+Tab, until the focus comes back where it began: every
// control visited shows whole.
TEST_F(Win32FocusInView, EveryTabAndShiftTabLeavesTheFocusedControlWholeInView) {
  enableEveryField();
  for (const bool backwards : {false, true}) {
    window->eCodigo->setFocus();
    pump();
    const ui::Control* start = window->focused();
    ASSERT_NE(start, nullptr);
    std::set<std::string> visited;
    bool moved = false;
    const POINT before = scrolled();
    for (int i = 0; i < 150; ++i) {
      pressKey(VK_TAB, backwards);
      ASSERT_NE(window->focused(), nullptr);
      visited.insert(window->focused()->name());
      EXPECT_TRUE(focusInSight()) << (backwards ? "Shift+Tab " : "Tab ") << i + 1;
      const POINT now = scrolled();
      moved = moved || now.x != before.x || now.y != before.y;
      if (window->focused() == start) break;
    }
    EXPECT_EQ(window->focused(), start) << "the walk comes round";
    EXPECT_GT(visited.size(), 30u);
    if (scrolls()) {
      EXPECT_TRUE(moved) << "the window scrolled to follow the focus";
    }
  }
}

// Enter walks on to the next field, as the window's own handlers make it
// (here a key preview that does just that): each field reached shows whole.
TEST_F(Win32FocusInView, EnterWalkingThroughTheFieldsKeepsEachOneInView) {
  enableEveryField();
  window->setKeyPreview(true);
  window->onKeyDown = [](ui::Form& form, ui::Key& key, ui::Shift) {
    if (key != ui::Key::Enter) return;
    key = ui::Key::None;
    form.selectNext(form.focused());
  };
  window->eCodigo->setFocus();
  pump();
  std::set<std::string> visited;
  for (int i = 0; i < 40; ++i) {
    pressKey(VK_RETURN);
    ASSERT_NE(window->focused(), nullptr);
    visited.insert(window->focused()->name());
    EXPECT_TRUE(focusInSight()) << "Enter " << i + 1;
  }
  EXPECT_GT(visited.size(), 30u);
}

// A label's mnemonic (Alt and its letter, as the system sends it) takes
// the focus to its field scrolled out of sight.
TEST_F(Win32FocusInView, AMnemonicToAFieldOutOfSightScrollsItWholeIntoView) {
  enableEveryField();
  window->eCodigo->setFocus();
  pump();
  // A label whose field lies out of sight with the window scrolled to one
  // end or the other.
  const ui::Label* label = nullptr;
  for (const int end : {SB_BOTTOM, SB_TOP}) {
    SendMessageW(view->viewport(), WM_HSCROLL, static_cast<WPARAM>(end), 0);
    SendMessageW(view->viewport(), WM_VSCROLL, static_cast<WPARAM>(end), 0);
    pump();
    for (const ui::Control* c : window->controls()) {
      const auto* l = dynamic_cast<const ui::Label*>(c);
      if (!l || !l->mnemonic() || l->focusControl().empty() || !l->showing()) continue;
      HWND field = view->windowOf(l->focusControl());
      if (field && IsWindowVisible(field) && !inSight(field, l->focusControl())) label = l;
    }
    if (label) break;
  }
  if (!label) GTEST_SKIP() << "every labelled field shows on this screen";
  ui::Control& field = window->control(label->focusControl());
  const auto letter = static_cast<WPARAM>('A' + (label->mnemonic() - U'a'));
  const LPARAM down = static_cast<LPARAM>(1 | (MapVirtualKeyW(static_cast<UINT>(letter), MAPVK_VK_TO_VSC) << 16) | (1u << 29));
  PostMessageW(GetFocus(), WM_SYSKEYDOWN, letter, down);
  pump();
  PostMessageW(GetFocus(), WM_SYSKEYUP, letter, down | static_cast<LPARAM>(3u << 30));
  pump();
  EXPECT_EQ(window->focused(), &field);
  EXPECT_TRUE(focusInSight());
}

// A click on a field that shows only in part: it takes the focus and
// scrolls whole into view.
TEST_F(Win32FocusInView, AClickOnAFieldHalfScrolledAwayBringsItWholeIntoView) {
  if (!scrolls()) GTEST_SKIP() << "the whole window shows on this screen";
  window->eCodigo->setFocus();
  pump();
  // The code field scrolled half out at the left and top.
  HWND code = view->windowOf("eCodigo");
  RECT r;
  GetWindowRect(code, &r);
  MapWindowPoints(HWND_DESKTOP, view->canvas(), reinterpret_cast<POINT*>(&r), 2);
  window->eNF->setFocus();
  pump();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = (r.left + r.right) / 2;
  SetScrollInfo(view->viewport(), SB_HORZ, &info, TRUE);
  SendMessageW(view->viewport(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, info.nPos), 0);
  info.nPos = (r.top + r.bottom) / 2;
  SetScrollInfo(view->viewport(), SB_VERT, &info, TRUE);
  SendMessageW(view->viewport(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, info.nPos), 0);
  pump();
  RECT client;
  GetClientRect(code, &client);
  const LPARAM at = MAKELPARAM(client.right - 3, client.bottom - 3);
  PostMessageW(code, WM_LBUTTONDOWN, MK_LBUTTON, at);
  pump();
  PostMessageW(code, WM_LBUTTONUP, 0, at);
  pump();
  EXPECT_EQ(window->focused(), window->eCodigo);
  EXPECT_TRUE(focusInSight());
}

// The focus moved by the window's own code (a handler) while a box was up,
// and the window scrolled meanwhile: coming back, the window shows the
// focused control again.
TEST_F(Win32FocusInView, TheWindowComingBackShowsTheFocusedControlWhole) {
  if (!scrolls()) GTEST_SKIP() << "the whole window shows on this screen";
  window->eCodigo->setFocus();
  pump();
  scrollToTheEnd();
  ASSERT_FALSE(focusInSight()) << "the code field scrolled away";
  // A box over the window closes: the system activates the window again.
  SendMessageW(view->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  pump();
  EXPECT_TRUE(focusInSight());
}

}  // namespace
