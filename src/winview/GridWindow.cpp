// The window of the data grid: a list view in report mode over the grid's
// source, read on demand (a virtual list), with an edit over a cell while
// the person edits it.
#include <algorithm>

#include "ui/Form.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/WinText.h"

namespace winview {

namespace {

const wchar_t kGridProperty[] = L"Prelvanto.Grid";
const wchar_t kEditorNativeProperty[] = L"Prelvanto.EditorProc";

int listFormat(ui::Align a) {
  switch (a) {
    case ui::Align::Right: return LVCFMT_RIGHT;
    case ui::Align::Center: return LVCFMT_CENTER;
    case ui::Align::Left: break;
  }
  return LVCFMT_LEFT;
}

// The cell editor's keys are its own; Enter stores the text, Esc drops it,
// and leaving the editor stores it.
LRESULT CALLBACK editorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* grid = static_cast<DataGridWindow*>(GetPropW(hwnd, kGridProperty));
  auto native = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kEditorNativeProperty));
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(native, hwnd, msg, wp, lp);
    case WM_KEYDOWN:
      if (grid && (wp == VK_RETURN || wp == VK_ESCAPE || wp == VK_TAB)) {
        grid->endEdit(wp != VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == 13 || wp == 27 || wp == 9) return 0;
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CallWindowProcW(native, hwnd, msg, wp, lp);
      if (grid && grid->cellEditor() == hwnd) grid->endEdit(true);
      return result;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native));
      RemovePropW(hwnd, kGridProperty);
      RemovePropW(hwnd, kEditorNativeProperty);
      return CallWindowProcW(native, hwnd, msg, wp, lp);
    default: break;
  }
  return CallWindowProcW(native, hwnd, msg, wp, lp);
}

}  // namespace

HWND DataGridWindow::createWindow(HWND parent) {
  HWND list = makeWindow(WC_LISTVIEWW,
                         WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE,
                         parent);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return list;
}

DataGridWindow::~DataGridWindow() {
  if (editor_ && IsWindow(editor_)) {
    RemovePropW(editor_, kGridProperty);
    DestroyWindow(editor_);
  }
}

void DataGridWindow::detach() {
  if (editor_ && IsWindow(editor_)) RemovePropW(editor_, kGridProperty);
  editor_ = nullptr;
  ControlWindow::detach();
}

// Moving between rows and cells and typing into a cell are the grid's
// own; the typed text reaches the source when the cell's edit ends.
bool DataGridWindow::editsNatively(const ui::KeyStroke& key) const {
  return key.key == ui::Key::Character || key.key == ui::Key::F2 || key.key == ui::Key::Enter ||
         key.key == ui::Key::Delete || key.key == ui::Key::Backspace || ui::isNavigationKey(key.key);
}

LRESULT DataGridWindow::nativeKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR) {
    beginEdit(std::wstring(1, static_cast<wchar_t>(wp)));
    return 0;
  }
  if (msg == WM_KEYDOWN) {
    switch (wp) {
      case VK_F2:
      case VK_RETURN: beginEdit(L""); return 0;
      case VK_LEFT: moveColumn(-1); return 0;
      case VK_RIGHT: moveColumn(1); return 0;
      case VK_DELETE:
      case VK_BACK: return 0;
      default: break;
    }
  }
  return callNative(hwnd, msg, wp, lp);
}

void DataGridWindow::moveColumn(int step) {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  const int count = static_cast<int>(grid.columns().size());
  int column = grid.selectedColumn();
  for (int next = column + step; next >= 0 && next < count; next += step)
    if (grid.columns()[static_cast<size_t>(next)].visible) {
      column = next;
      break;
    }
  if (column != grid.selectedColumn()) form_.act([&grid, column] { grid.setSelectedColumn(column); });
}

void DataGridWindow::beginEdit(const std::wstring& typed) {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  if (editor_ || grid.readOnly() || !grid.source() || grid.source()->rowCount() == 0) return;
  const int row = grid.currentRow();
  const int column = grid.selectedColumn();
  if (row < 0 || column < 0 || static_cast<size_t>(column) >= grid.columns().size()) return;
  const ui::GridColumn& c = grid.columns()[static_cast<size_t>(column)];
  if (c.readOnly || !c.visible) return;
  // The list view's column of the grid's column.
  int listColumn = 0;
  for (int i = 0; i < column; ++i)
    if (grid.columns()[static_cast<size_t>(i)].visible) ++listColumn;
  RECT cell{};
  cell.top = listColumn;
  cell.left = listColumn == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  if (!SendMessageW(hwnd(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell))) return;
  const std::wstring text = typed.empty() ? toWide(grid.cellText(row, c.field)) : typed;
  editor_ = CreateWindowExW(0, WC_EDITW, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                            cell.top, cell.right - cell.left, cell.bottom - cell.top, hwnd(), nullptr,
                            form_.instance(), nullptr);
  if (!editor_) return;
  editRow_ = row;
  editColumn_ = column;
  SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont()), FALSE);
  SetPropW(editor_, kGridProperty, this);
  SetPropW(editor_, kEditorNativeProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(editor_, GWLP_WNDPROC)));
  SetWindowLongPtrW(editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editorProc));
  SetFocus(editor_);
  if (typed.empty())
    SendMessageW(editor_, EM_SETSEL, 0, -1);
  else
    SendMessageW(editor_, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
}

void DataGridWindow::endEdit(bool store) {
  HWND editor = editor_;
  if (!editor) return;
  editor_ = nullptr;
  const std::string text = toUtf8(windowText(editor));
  const int row = editRow_, column = editColumn_;
  RemovePropW(editor, kGridProperty);
  if (GetFocus() == editor && hwnd()) SetFocus(hwnd());
  DestroyWindow(editor);
  if (!store || !form_.form()) return;
  auto& grid = static_cast<ui::DataGrid&>(control_);
  if (static_cast<size_t>(column) >= grid.columns().size()) return;
  const std::string field = grid.columns()[static_cast<size_t>(column)].field;
  form_.act([&grid, row, field, text] { grid.editCell(row, field, text); });
  if (form_.form()) render();
}

bool DataGridWindow::notify(const NMHDR& header, LRESULT& result) {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  result = 0;
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
      if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return true;
      info.item.pszText[0] = L'\0';
      if (!form_.form() || !grid.source()) return true;
      if (info.item.iSubItem < 0 || static_cast<size_t>(info.item.iSubItem) >= shownColumns_.size()) return true;
      const std::wstring text = toWide(grid.cellText(info.item.iItem, shownColumns_[static_cast<size_t>(info.item.iSubItem)].field));
      lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (form_.rendering() || change.iItem < 0 || !(change.uNewState & LVIS_FOCUSED)) return true;
      const int row = change.iItem;
      if (grid.source() && grid.currentRow() != row) form_.act([&grid, row] { grid.setCurrentRow(row); });
      return true;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
      const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
      LVHITTESTINFO hit{};
      hit.pt = activate.ptAction;
      if (SendMessageW(hwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 || hit.iItem < 0) return true;
      // The grid's column of the list view's.
      int column = -1;
      for (int i = 0, shown = 0; i < static_cast<int>(grid.columns().size()); ++i)
        if (grid.columns()[static_cast<size_t>(i)].visible && shown++ == hit.iSubItem) column = i;
      if (column >= 0 && column != grid.selectedColumn()) form_.act([&grid, column] { grid.setSelectedColumn(column); });
      if (header.code == NM_DBLCLK && form_.form()) beginEdit(L"");
      return true;
    }
    default: return false;
  }
}

void DataGridWindow::renderState() {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  HWND list = hwnd();
  // The visible columns, as the list view shows them.
  std::vector<ui::GridColumn> columns;
  for (const ui::GridColumn& c : grid.columns())
    if (c.visible) columns.push_back(c);
  const bool same = columns.size() == shownColumns_.size() &&
                    std::equal(columns.begin(), columns.end(), shownColumns_.begin(), [](const auto& a, const auto& b) {
                      return a.field == b.field && a.title == b.title && a.width == b.width && a.alignment == b.alignment;
                    });
  if (!same) {
    while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (size_t i = 0; i < columns.size(); ++i) {
      std::wstring title = toWide(columns[i].title);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      column.fmt = listFormat(columns[i].alignment);
      column.cx = toScreen(columns[i].width);
      column.pszText = title.data();
      SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    shownColumns_ = columns;
  }
  // A cell being edited keeps its editor; the rows are read again after.
  if (editor_) return;
  const int rows = grid.source() ? grid.source()->rowCount() : 0;
  SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  const int current = grid.currentRow();
  if (current >= 0 && current < rows) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(current), FALSE);
  }
  InvalidateRect(list, nullptr, FALSE);
}

}  // namespace winview
