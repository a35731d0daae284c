// "Ajuda" in the Win32 front end, under Wine on the virtual display: F1
// posted to the focused control of the main window and of the dialogs with
// keys of their own opens it, and its list (the real list view, read as a
// person reads it) holds every row of the window's shortcut table and every
// Alt letter; Esc posted to it closes it and the window keeps its focus.
// Each help's screenshot is written under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Win32Input.h"
#include "batch/TFrmProgressoLote.h"
#include "persist/TFormConflitos.h"
#include "plugin/MainWindowSubsystems.h"
#include "pricing/TFormLojas.h"
#include "ui/HelpWindow.h"
#include "winview/FormWindow.h"
#include "winview/Screenshot.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"
#include "workspace/TFormPrincipal.h"

namespace {

using namespace win32test;

// What the timer saw of the help window while its modal loop ran.
struct Seen {
  std::wstring title;
  std::vector<std::wstring> lines;  // "key | what it does"
  std::string picture;              // where its screenshot goes
  bool saved = false;
};
Seen seen;

BOOL CALLBACK findListView(HWND child, LPARAM out) {
  wchar_t name[64];
  GetClassNameW(child, name, 64);
  if (std::wstring(name) != WC_LISTVIEWW) return TRUE;
  *reinterpret_cast<HWND*>(out) = child;
  return FALSE;
}

HWND listViewOf(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(window, &findListView, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::wstring itemText(HWND list, int row, int column) {
  wchar_t buffer[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

void CALLBACK readHelp(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND help = GetActiveWindow();
  if (!help) return;
  KillTimer(nullptr, timer);
  seen.title = text(help);
  if (HWND list = listViewOf(help)) {
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < rows; ++r) seen.lines.push_back(itemText(list, r, 0) + L" | " + itemText(list, r, 1));
  }
  seen.saved = winview::saveScreenshot(help, seen.picture);
  pressKey(VK_ESCAPE);
}

class Win32Help : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::setFrontEnd(&frontEnd);
    std::filesystem::create_directories(PRELVANTO_SCREENSHOT_DIR);
  }
  void TearDown() override { ui::setFrontEnd(nullptr); }

  // Shows the form, focuses `control` (none: its first field), posts F1
  // and checks what the help listed against the form's table.
  void checkHelpOf(ui::Form& form, const std::string& control, const std::string& picture) {
    frontEnd.show(form, nullptr);
    pump();
    if (!control.empty()) form.control(control).setFocus();
    pump();
    ui::Control* focusBefore = form.focused();
    seen = {};
    seen.picture = (std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / picture).string();
    SetTimer(nullptr, 0, 50, &readHelp);
    pressKey(VK_F1);
    pump();
    EXPECT_EQ(winview::toUtf8(seen.title), ui::HelpWindow::kCaption) << form.name();
    EXPECT_TRUE(seen.saved);
    ASSERT_FALSE(form.shortcuts().empty());
    for (const ui::Shortcut& row : form.shortcuts()) {
      const std::wstring line = winview::toWide(ui::keyText(row.key, row.shift) + " | " + row.does);
      EXPECT_NE(std::find(seen.lines.begin(), seen.lines.end(), line), seen.lines.end())
          << form.name() << ": " << winview::toUtf8(line);
    }
    std::set<char32_t> letters;
    for (const ui::Form::Mnemonic& m : form.mnemonics()) letters.insert(m.letter);
    for (char32_t letter : letters) {
      const std::wstring keys = std::wstring(L"Alt+") + static_cast<wchar_t>(std::toupper(static_cast<int>(letter)));
      EXPECT_TRUE(std::any_of(seen.lines.begin(), seen.lines.end(),
                              [&](const std::wstring& l) { return l.starts_with(keys + L" | "); }))
          << form.name() << ": " << winview::toUtf8(keys);
    }
    EXPECT_EQ(seen.lines.size(), form.shortcuts().size() + letters.size());
    EXPECT_TRUE(form.visible()) << "Esc closed the help, not the window";
    EXPECT_EQ(form.focused(), focusBefore);
    frontEnd.hide(form);
    pump();
  }

  winview::WinFrontEnd frontEnd;
};

TEST_F(Win32Help, FOneInTheMainWindow) {
  workspace::TFormPrincipal window(plugin::mainWindowSubsystems());
  // No database here: the rights an activation reads are not this test's
  // business.
  window.onActivate = nullptr;
  checkHelpOf(window, "eCodigo", "win32-help-main-window.bmp");
}

// The dialogs with keys of their own that open without a database.
struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<ui::Form>()> make;
};

class Win32DialogHelp : public Win32Help, public testing::WithParamInterface<DialogCase> {};

TEST_P(Win32DialogHelp, FOneInTheDialog) {
  std::unique_ptr<ui::Form> dialog = GetParam().make();
  checkHelpOf(*dialog, "", std::string("win32-help-") + GetParam().name + ".bmp");
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Win32DialogHelp,
    testing::Values(DialogCase{"AllStores",
                               [] {
                                 return std::make_unique<pricing::TFormLojas>(std::vector<pricing::WhatIfSheet>{},
                                                                              "ESTROVAL", pricing::WhatIfRequest{});
                               }},
                    DialogCase{"UndoConflicts",
                               [] {
                                 return std::make_unique<persist::TFormConflitos>(std::vector<persist::UndoConflict>{},
                                                                                  "");
                               }},
                    DialogCase{"BatchProgress", [] { return std::make_unique<batch::TFrmProgressoLote>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
