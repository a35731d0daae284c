// "Todas as lojas" in the Win32 front end, under Wine on the virtual
// display of the run (1280x800, 1024x768, and 1280x800 at 120 and 144
// DPI): the dialog, designed wider than a small screen, fits the work area
// with its list and buttons following its edges, and the captions of the
// rows stay beside the list while the arrow keys scroll the stores to the
// right. A screenshot of it scrolled right is written under the build
// folder. The batch list window, designed wider than 1024 too, fits the
// same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Picture.h"
#include "Win32Input.h"
#include "batch/TFrmLote.h"
#include "db/Database.h"
#include "pricing/TFormLojas.h"
#include "stores/StoreRegistry.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"
#include "winview/FormWindow.h"
#include "winview/Screenshot.h"
#include "winview/WinFrontEnd.h"

namespace {

using namespace win32test;

// A sheet for each store with the figures of one purchase: the same texts
// at every store but the own one, enough to fill each column.
std::vector<pricing::WhatIfSheet> sheets() {
  std::vector<pricing::WhatIfSheet> out;
  for (const stores::Store& store : stores::kStores) {
    pricing::WhatIfSheet s;
    s.store = std::string(store.code);
    s.code = 1234567;
    s.found = true;
    s.product = "KIT RELACAO 428H";
    for (const pricing::SideBySideRow& row : pricing::sideBySideRows()) s.fields.emplace_back(row.field, "183,50");
    out.push_back(std::move(s));
  }
  return out;
}

RECT windowRect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

bool inside(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The button's text, measured in its own font, keeps clear of its borders.
::testing::AssertionResult textInside(HWND button) {
  wchar_t buffer[256];
  std::wstring text(buffer, static_cast<size_t>(std::max(0, GetWindowTextW(button, buffer, 256))));
  std::erase(text, L'&');
  HDC dc = GetDC(button);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  RECT client;
  GetClientRect(button, &client);
  if (size.cx + 8 <= client.right) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << size.cx << " pixels of text in a button " << client.right << " wide";
}

// Every named control's window lies inside the form window's client area.
void expectInside(winview::FormWindow& view, std::initializer_list<const char*> names) {
  RECT client;
  GetClientRect(view.hwnd(), &client);
  MapWindowPoints(view.hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  for (const char* name : names) {
    HWND window = view.windowOf(name);
    ASSERT_NE(window, nullptr) << name;
    EXPECT_TRUE(inside(client, windowRect(window))) << name << " lies inside the window";
  }
}

class Win32DialogLayout : public ::testing::Test {
 protected:
  void SetUp() override { ui::setFrontEnd(&frontEnd); }
  void TearDown() override { ui::setFrontEnd(nullptr); }
  winview::WinFrontEnd frontEnd;
};

TEST_F(Win32DialogLayout, AllStoresFitsTheScreenAndKeepsTheRowCaptionsWhileTheStoresScrollRight) {
  pricing::WhatIfRequest request;
  request.store = "ESTROVAL";
  request.code = 1234567;
  pricing::TFormLojas form(sheets(), "ESTROVAL", request);
  frontEnd.show(form, nullptr);
  pump();
  winview::FormWindow* view = frontEnd.viewOf(form);
  ASSERT_NE(view, nullptr);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(inside(work, windowRect(view->hwnd()))) << "the dialog lies within the work area";
  expectInside(*view, {"lblProduto", "lblCompra", "gLojas", "lblLoja", "btFechar"});
  EXPECT_TRUE(textInside(view->windowOf("btFechar")));

  HWND list = view->windowOf("gLojas");
  auto* grid = dynamic_cast<winview::DataGridWindow*>(view->viewOf(*form.gLojas));
  ASSERT_NE(grid, nullptr);
  HWND captions = grid->captionsWindow();
  ASSERT_NE(captions, nullptr);
  const RECT captionsBefore = windowRect(captions);
  EXPECT_TRUE(IsWindowVisible(captions));
  EXPECT_EQ(captionsBefore.right, windowRect(list).left) << "the captions lie just left of the stores";
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), stores::kStoreCount) << "the captions are no column of the list";

  form.gLojas->setFocus();
  pump();
  ASSERT_EQ(GetFocus(), list);
  for (int i = 0; i < stores::kStoreCount; ++i) pressKey(VK_RIGHT);
  EXPECT_EQ(form.gLojas->selectedColumn(), stores::kStoreCount);
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_POS;
  GetScrollInfo(list, SB_HORZ, &bar);
  RECT listClient;
  GetClientRect(list, &listClient);
  RECT last{};
  last.top = stores::kStoreCount - 1;
  last.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&last));
  EXPECT_LE(last.right, listClient.right) << "the last store shows";
  int columnsWidth = 0;
  for (int i = 0; i < stores::kStoreCount; ++i) columnsWidth += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, i, 0));
  if (columnsWidth > listClient.right) {
    EXPECT_GT(bar.nPos, 0) << "scrolled right";
  }
  const RECT captionsAfter = windowRect(captions);
  EXPECT_TRUE(EqualRect(&captionsBefore, &captionsAfter)) << "the captions stayed";

  const std::filesystem::path folder(PRELVANTO_SCREENSHOT_DIR);
  std::filesystem::create_directories(folder);
  std::string screen =
      std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
  if (winview::screenDpi() != 96) screen += "-" + std::to_string(winview::screenDpi()) + "dpi";
  const std::filesystem::path path = folder / ("win32-all-stores-scrolled-right-" + screen + ".bmp");
  std::filesystem::remove(path);
  UpdateWindow(view->hwnd());
  ASSERT_TRUE(winview::saveScreenshot(view->hwnd(), path.string()));
  // The captions' column shows its texts, dark on the button face.
  const Picture picture = Picture::read(path);
  const RECT column = inPicture(view->hwnd(), captions);
  EXPECT_GT(picture.count(column, GetSysColor(COLOR_BTNTEXT)), 200) << "the captions are written";
  EXPECT_GT(picture.count(column, GetSysColor(COLOR_BTNFACE)), 2000) << "on the button face";
  form.setVisible(false);
  pump();
}

// The batch list window, designed 1100 wide: on a smaller screen its list
// and its bars follow its edges, "Executar" and "Fechar" inside it.
TEST_F(Win32DialogLayout, TheBatchListWindowFitsTheScreenWithItsButtonsInside) {
  db::Database notConnected;
  batch::TFrmLote list(notConnected);
  frontEnd.show(list, nullptr);
  pump();
  winview::FormWindow* view = frontEnd.viewOf(list);
  ASSERT_NE(view, nullptr);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(inside(work, windowRect(view->hwnd()))) << "the window lies within the work area";
  if (winview::toDesign(work.right - work.left) < list.minWidth()) {
    list.setVisible(false);
    pump();
    GTEST_SKIP() << "a screen narrower than the window's least width (its top bar): it scrolls";
  }
  expectInside(*view, {"panTopo", "DBGrid1", "panBase", "btCalcular", "btFechar", "Button8", "Button4"});
  for (const char* name : {"Button1", "btnPromo", "Button1111", "Button8", "Button2", "Button6", "Button3", "Button4",
                           "btCalcular", "btFechar"})
    EXPECT_TRUE(textInside(view->windowOf(name))) << name;
  list.setVisible(false);
  pump();
}

}  // namespace
