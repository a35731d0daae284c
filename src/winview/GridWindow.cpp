// The window of the data grid: a list view in report mode over the grid's
// source, read on demand (a virtual list), with an edit over a cell while
// the person edits it. A fixed first column is drawn in a window of its own
// beside the list, row for row with the list's rows as they are scrolled.
#include <algorithm>

#include "ui/Form.h"
#include "winview/ControlWindows.h"
#include "winview/Dpi.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"
#include "winview/WinFrontEnd.h"
#include "winview/WinText.h"

namespace winview {

namespace {

// Window properties of the cell editor: the grid it reports to, taken off once the grid lets go of
// it, and the window procedure it had before editorProc.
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
  // Null once the grid has let go of the editor; the editor then behaves as a plain edit.
  auto* grid = static_cast<DataGridWindow*>(GetPropW(hwnd, kGridProperty));
  auto native = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kEditorNativeProperty));
  switch (msg) {
    // Keeps a host's dialog from taking Enter, Esc and Tab before the editor sees them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(native, hwnd, msg, wp, lp);
    case WM_KEYDOWN:
      if (grid && (wp == VK_RETURN || wp == VK_ESCAPE || wp == VK_TAB)) {
        // Destroys this window, so nothing may be passed on to the native procedure afterwards.
        grid->endEdit(wp != VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of Enter, Esc and Tab, which a single-line edit would only beep at.
      if (wp == 13 || wp == 27 || wp == 9) return 0;
      break;
    case WM_KILLFOCUS: {
      // The edit finishes its own focus handling first, because endEdit destroys it. When endEdit
      // itself moves the focus, editor_ is already null and this does not run it twice.
      const LRESULT result = CallWindowProcW(native, hwnd, msg, wp, lp);
      if (grid && grid->cellEditor() == hwnd) grid->endEdit(true);
      return result;
    }
    case WM_NCDESTROY:
      // The last message the window gets: the native procedure goes back in place and the
      // properties come off, while the local copy of the pointer still serves the final call.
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
  if (fixedFirstColumn()) {
    // The window starts with no width; renderState gives it its real place beside the list.
    const ui::Geometry g = toScreen(control_.geometry());
    captions_ = CreateWindowExW(0, WinFrontEnd::containerClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, g.left,
                                g.top, 0, g.height, parent, nullptr, form_.instance(), &form_);
    adopt(captions_);
  }
  return list;
}

// True only with at least one column, so callers may then take columns().front().
bool DataGridWindow::fixedFirstColumn() const {
  const auto& grid = static_cast<const ui::DataGrid&>(control_);
  return grid.firstColumnFixed() && !grid.columns().empty();
}

// Whether grid column i has a column in the list view. A hidden one has none, nor has a fixed
// first one, so grid and list indexes differ and must be converted by the two methods below.
bool DataGridWindow::listed(size_t i) const {
  const auto& columns = static_cast<const ui::DataGrid&>(control_).columns();
  return i < columns.size() && columns[i].visible && !(i == 0 && fixedFirstColumn());
}

// The list's index is the number of listed columns before this one. With column 0 fixed, 1 hidden
// and 2 and 3 visible, 2 gives 0 and 3 gives 1, while 0 and 1 give -1.
int DataGridWindow::listColumnOf(int column) const {
  if (column < 0 || !listed(static_cast<size_t>(column))) return -1;
  int listColumn = 0;
  for (int i = 0; i < column; ++i)
    if (listed(static_cast<size_t>(i))) ++listColumn;
  return listColumn;
}

// The inverse of listColumnOf: `shown` advances only on listed columns, so in the same grid list
// column 1 gives 3. An index past the last listed column, or -1, gives -1.
int DataGridWindow::gridColumnOf(int listColumn) const {
  const auto& columns = static_cast<const ui::DataGrid&>(control_).columns();
  for (int i = 0, shown = 0; i < static_cast<int>(columns.size()); ++i)
    if (listed(static_cast<size_t>(i)) && shown++ == listColumn) return i;
  return -1;
}

// The list's own rectangle: the control's, less the fixed column's width at the left. The limit at
// r.right keeps the width from going negative when that column is wider than the grid.
RECT DataGridWindow::placement() const {
  RECT r = ControlWindow::placement();
  if (fixedFirstColumn())
    r.left = std::min(r.right, r.left + toScreen(static_cast<const ui::DataGrid&>(control_).columns().front().width));
  return r;
}

// Only watches: it returns false in every case, so the message still takes its usual course.
bool DataGridWindow::message(HWND window, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
  if (!captions_) return false;
  // The captions follow every repaint of the list (a scroll, a new row).
  if (window == hwnd() && msg == WM_PAINT) InvalidateRect(captions_, nullptr, FALSE);
  // A click on a caption makes its row the current one; the form then
  // gives the grid the focus.
  if (window == captions_ && msg == WM_LBUTTONDOWN && hwnd()) {
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    MapWindowPoints(captions_, hwnd(), &at, 1);
    LVHITTESTINFO hit{};
    // The click lies left of the list, so only its height counts; x is put just inside the list. A
    // height on no row gives -1 and changes nothing.
    hit.pt = POINT{2, at.y};
    const int row = static_cast<int>(SendMessageW(hwnd(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    auto& grid = static_cast<ui::DataGrid&>(control_);
    if (row >= 0 && grid.source() && grid.currentRow() != row) form_.act([&grid, row] { grid.setCurrentRow(row); });
  }
  return false;
}

// The fixed column: its title where the list has its header, and each
// row's caption level with the row, as the list is scrolled; the current
// row's in bold.
void DataGridWindow::paint(HDC dc, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  auto& grid = static_cast<ui::DataGrid&>(control_);
  HWND list = hwnd();
  if (!list || !form_.form() || grid.columns().empty()) return;
  const ui::GridColumn& column = grid.columns().front();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ oldFont = SelectObject(dc, controlFont());
  // The list's inside, header and rows, in this window's coordinates.
  RECT inside;
  GetClientRect(list, &inside);
  MapWindowPoints(list, captions_, reinterpret_cast<POINT*>(&inside), 2);
  // With no visible header the rows start at the top of the list's inside.
  int rowsTop = inside.top;
  if (HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); header && IsWindowVisible(header)) {
    RECT h;
    GetWindowRect(header, &h);
    MapWindowPoints(nullptr, captions_, reinterpret_cast<POINT*>(&h), 2);
    RECT title{client.left, h.top, client.right, h.bottom};
    DrawEdge(dc, &title, EDGE_RAISED, BF_RECT);
    std::wstring text = toWide(column.title);
    RECT words{title.left + 4, title.top, title.right - 4, title.bottom};
    DrawTextW(dc, text.c_str(), -1, &words, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    rowsTop = h.bottom;
  }
  const int rows = grid.source() ? grid.source()->rowCount() : 0;
  const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  // Keeps the captions off the title and ends them where the list's inside ends, which is higher
  // than this window's bottom when the list has a horizontal scroll bar.
  HRGN clip = CreateRectRgn(client.left, rowsTop, client.right, inside.bottom);
  SelectClipRgn(dc, clip);
  for (int row = std::max(0, top); row < rows; ++row) {
    RECT item{};
    item.left = LVIR_BOUNDS;
    // The list is asked for each row's rectangle, so the captions stay level whatever its row
    // height. The loop ends at the first row below the list's inside.
    if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item))) break;
    MapWindowPoints(list, captions_, reinterpret_cast<POINT*>(&item), 2);
    if (item.top >= inside.bottom) break;
    RECT cellBox{client.left, item.top, client.right, item.bottom};
    DrawEdge(dc, &cellBox, BDR_RAISEDINNER, BF_RECT);
    SelectObject(dc, controlFont(row == grid.currentRow()));
    const std::wstring text = toWide(grid.cellText(row, column.field));
    RECT words{cellBox.left + 4, cellBox.top, cellBox.right - 4, cellBox.bottom};
    DrawTextW(dc, text.c_str(), -1, &words, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  // The DC keeps a copy of the region, so the region can be deleted; the old font goes back
  // because the cached fonts must not stay selected in a DC that is going away.
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  SelectObject(dc, oldFont);
}

DataGridWindow::~DataGridWindow() {
  if (editor_ && IsWindow(editor_)) {
    // Without its grid property the editor, losing the focus as it is destroyed, cannot call
    // endEdit on an object being torn down.
    RemovePropW(editor_, kGridProperty);
    DestroyWindow(editor_);
  }
}

// Lets go of the windows without destroying them. On the form's WM_DESTROY the children still
// exist, so the editor must lose its pointer to this object before its own last messages arrive.
void DataGridWindow::detach() {
  if (editor_ && IsWindow(editor_)) RemovePropW(editor_, kGridProperty);
  editor_ = nullptr;
  captions_ = nullptr;
  ControlWindow::detach();
}

// Moving between rows and cells and typing into a cell are the grid's
// own; the typed text reaches the source when the cell's edit ends.
bool DataGridWindow::editsNatively(const ui::KeyStroke& key) const {
  return key.key == ui::Key::Character || key.key == ui::Key::F2 || key.key == ui::Key::Enter ||
         key.key == ui::Key::Delete || key.key == ui::Key::Backspace || ui::isNavigationKey(key.key);
}

// Turns keys into edits and column moves. Up, Down and the other keys go to the list, whose
// LVN_ITEMCHANGED then brings the new row to the model through notify.
LRESULT DataGridWindow::nativeKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR) {
    // The typed character replaces the cell's text; an empty string, as for F2 and Enter, opens
    // the text that is there.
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

// Steps over columns the list doesn't show. With 0 fixed, 1 hidden and 2 and 3 visible, a step
// right from 2 gives 3; a step left finds nothing, so 2 stays selected and the model isn't called.
void DataGridWindow::moveColumn(int step) {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  const int count = static_cast<int>(grid.columns().size());
  int column = grid.selectedColumn();
  for (int next = column + step; next >= 0 && next < count; next += step)
    if (listed(static_cast<size_t>(next))) {
      column = next;
      break;
    }
  if (column != grid.selectedColumn()) form_.act([&grid, column] { grid.setSelectedColumn(column); });
}

// Opens the editor over the current row's selected cell. Does nothing if one is already open, if
// the grid or column is read-only, if there are no rows or if the list doesn't show the column.
void DataGridWindow::beginEdit(const std::wstring& typed) {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  if (editor_ || grid.readOnly() || !grid.source() || grid.source()->rowCount() == 0) return;
  const int row = grid.currentRow();
  const int column = grid.selectedColumn();
  if (row < 0 || column < 0 || static_cast<size_t>(column) >= grid.columns().size()) return;
  const ui::GridColumn& c = grid.columns()[static_cast<size_t>(column)];
  const int listColumn = listColumnOf(column);
  if (c.readOnly || listColumn < 0) return;
  RECT cell{};
  // LVM_GETSUBITEMRECT takes the column in `top` and the wanted part in `left`. For column 0,
  // LVIR_BOUNDS would give the whole row, hence LVIR_LABEL.
  cell.top = listColumn;
  cell.left = listColumn == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  if (!SendMessageW(hwnd(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell))) return;
  const std::wstring text = typed.empty() ? toWide(grid.cellText(row, c.field)) : typed;
  editor_ = CreateWindowExW(0, WC_EDITW, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                            cell.top, cell.right - cell.left, cell.bottom - cell.top, hwnd(), nullptr,
                            form_.instance(), nullptr);
  if (!editor_) return;
  // The cell is remembered here, so the text is stored where the edit began even if the current
  // row or column has moved since.
  editRow_ = row;
  editColumn_ = column;
  SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont()), FALSE);
  // Both properties must be set before the procedure is swapped: editorProc looks up the native
  // procedure in them for each message.
  SetPropW(editor_, kGridProperty, this);
  SetPropW(editor_, kEditorNativeProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(editor_, GWLP_WNDPROC)));
  SetWindowLongPtrW(editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editorProc));
  SetFocus(editor_);
  // Existing text is selected whole, so typing replaces it; after a typed character the caret
  // stands behind it and typing goes on.
  if (typed.empty())
    SendMessageW(editor_, EM_SETSEL, 0, -1);
  else
    SendMessageW(editor_, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
}

// Closes the editor and, if `store` is set, gives its text to the model. Safe to call with no
// editor open.
void DataGridWindow::endEdit(bool store) {
  HWND editor = editor_;
  if (!editor) return;
  // Cleared before the focus moves and the window goes, since both can lead back here; a nested
  // call then returns at once.
  editor_ = nullptr;
  const std::string text = toUtf8(windowText(editor));
  const int row = editRow_, column = editColumn_;
  RemovePropW(editor, kGridProperty);
  // Only while the editor still has the focus: an edit ended by a click elsewhere leaves the focus
  // there.
  if (GetFocus() == editor && hwnd()) SetFocus(hwnd());
  DestroyWindow(editor);
  if (!store || !form_.form()) return;
  auto& grid = static_cast<ui::DataGrid&>(control_);
  if (static_cast<size_t>(column) >= grid.columns().size()) return;
  const std::string field = grid.columns()[static_cast<size_t>(column)].field;
  // Works on copies of the field and text, as the window is gone and the model's handlers may
  // change the columns. They may also close the form, hence the test before rendering.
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
      // An empty text first, so every early return below leaves the list a valid string.
      info.item.pszText[0] = L'\0';
      if (!form_.form() || !grid.source()) return true;
      // The subitem indexes shownColumns_, the columns the list was last given, not the model's,
      // which may have changed since.
      if (info.item.iSubItem < 0 || static_cast<size_t>(info.item.iSubItem) >= shownColumns_.size()) return true;
      const std::wstring text = toWide(grid.cellText(info.item.iItem, shownColumns_[static_cast<size_t>(info.item.iSubItem)].field));
      lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Changes made while rendering come from renderState itself and must not return to the model
      // as the person's choice. An item of -1 stands for all items, and only the row gaining the
      // focus matters.
      if (form_.rendering() || change.iItem < 0 || !(change.uNewState & LVIS_FOCUSED)) return true;
      const int row = change.iItem;
      if (grid.source() && grid.currentRow() != row) form_.act([&grid, row] { grid.setCurrentRow(row); });
      return true;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
      const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
      LVHITTESTINFO hit{};
      // Only the column is taken from the click; the row's change arrives as LVN_ITEMCHANGED.
      hit.pt = activate.ptAction;
      if (SendMessageW(hwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 || hit.iItem < 0) return true;
      const int column = gridColumnOf(hit.iSubItem);
      if (column >= 0 && column != grid.selectedColumn()) form_.act([&grid, column] { grid.setSelectedColumn(column); });
      // The column's change may have closed the form, so it is tested again before editing.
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
  for (size_t i = 0; i < grid.columns().size(); ++i)
    if (listed(i)) columns.push_back(grid.columns()[i]);
  if (captions_) {
    // The captions fill the strip that placement() cuts off: a control from 10 to 210 with a first
    // column 80 pixels wide gives captions 10 to 90 and the list 90 to 210.
    const RECT r = ControlWindow::placement();
    const RECT beside = placement();
    SetWindowPos(captions_, nullptr, r.left, r.top, beside.left - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(captions_, control_.visible() ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(captions_, nullptr, FALSE);
  }
  // Compared with what was last given to the list, not with the list itself, so a width the person
  // dragged stays until one of these fields or the set of shown columns changes.
  const bool same = columns.size() == shownColumns_.size() &&
                    std::equal(columns.begin(), columns.end(), shownColumns_.begin(), [](const auto& a, const auto& b) {
                      return a.field == b.field && a.title == b.title && a.width == b.width && a.alignment == b.alignment;
                    });
  if (!same) {
    // Deletes the first column until none is left and the message returns false.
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
  // The flags keep the scroll position and leave the repaint to the single InvalidateRect at the
  // end.
  SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  const int current = grid.currentRow();
  if (current >= 0 && current < rows) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(current), FALSE);
  }
  // Only on a change of selection; otherwise each render would undo the person's sideways
  // scrolling.
  if (grid.selectedColumn() != shownSelection_) showSelectedColumn();
  InvalidateRect(list, nullptr, FALSE);
}

void DataGridWindow::showSelectedColumn() {
  auto& grid = static_cast<ui::DataGrid&>(control_);
  HWND list = hwnd();
  const int listColumn = listColumnOf(grid.selectedColumn());
  const int rows = grid.source() ? grid.source()->rowCount() : 0;
  if (listColumn < 0 || rows == 0) return;
  // Recorded only once there are rows and the column is listed, so a selection made in an empty
  // grid is still brought into view when rows arrive.
  shownSelection_ = grid.selectedColumn();
  // The row serves only to measure the cell, so with no current row (-1) row 0 will do.
  const int row = std::clamp(grid.currentRow(), 0, rows - 1);
  RECT cell{};
  cell.top = listColumn;
  cell.left = listColumn == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  if (!SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell))) return;
  RECT client;
  GetClientRect(list, &client);
  int dx = 0;
  // Scrolls just far enough. In a list 300 wide, a cell from 280 to 380 gives 80. One from 100 to
  // 450 would need 150, which hides its left edge, so 100 is used instead. One from -40 to 60
  // gives -40, a scroll back.
  if (cell.right > client.right) dx = cell.right - client.right;
  if (cell.left - dx < 0) dx = cell.left;
  if (dx != 0) SendMessageW(list, LVM_SCROLL, static_cast<WPARAM>(dx), 0);
}

}  // namespace winview
