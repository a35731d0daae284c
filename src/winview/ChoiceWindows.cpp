// Windows of the choice controls: date pickers, drop-down lists, check
// boxes, radio buttons.
#include "ui/Form.h"
#include "winview/ControlWindows.h"
#include "winview/FormWindow.h"
#include "winview/WinText.h"

namespace winview {

HWND DatePickerWindow::createWindow(HWND parent) {
  HWND d = makeWindow(DATETIMEPICK_CLASSW, WS_TABSTOP | DTS_SHORTDATEFORMAT, 0, parent);
  SendMessageW(d, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"dd'/'MM'/'yyyy"));
  SYSTEMTIME range[2]{};
  range[0].wYear = 1753;
  range[0].wMonth = 1;
  range[0].wDay = 1;
  range[1].wYear = 9999;
  range[1].wMonth = 12;
  range[1].wDay = 31;
  SendMessageW(d, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  return d;
}

// The date parts are the control's to edit: digits, arrows, Backspace and
// Delete within a part. Enter, Esc and Tab are the model's.
bool DatePickerWindow::editsNatively(const ui::KeyStroke& key) const {
  switch (key.key) {
    case ui::Key::Character:
    case ui::Key::Backspace:
    case ui::Key::Delete: return true;
    default: return ui::isNavigationKey(key.key);
  }
}

bool DatePickerWindow::notify(const NMHDR& header, LRESULT& result) {
  if (header.code != DTN_DATETIMECHANGE) return false;
  result = 0;
  const auto& change = reinterpret_cast<const NMDATETIMECHANGE&>(header);
  if (form_.rendering() || change.dwFlags != GDT_VALID) return true;
  const platform::Date date{change.st.wYear, change.st.wMonth, change.st.wDay};
  form_.act([this, date] { static_cast<ui::DatePicker&>(control_).setDate(date); });
  return true;
}

void DatePickerWindow::renderState() {
  const platform::Date d = static_cast<const ui::DatePicker&>(control_).date();
  SYSTEMTIME shown{};
  const bool valid = SendMessageW(hwnd(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == GDT_VALID;
  if (valid && shown.wYear == d.year && shown.wMonth == d.month && shown.wDay == d.day) return;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(d.year);
  st.wMonth = static_cast<WORD>(d.month);
  st.wDay = static_cast<WORD>(d.day);
  SendMessageW(hwnd(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

HWND ComboBoxWindow::createWindow(HWND parent) {
  return makeWindow(WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, parent);
}

RECT ComboBoxWindow::placement() const {
  RECT r = ControlWindow::placement();
  // Sixteen items show when the list opens.
  r.bottom += 16 * 16;
  return r;
}

// F4 and Alt+Down open the list; what the person picks there reaches the
// model as a selection.
bool ComboBoxWindow::editsNatively(const ui::KeyStroke& key) const {
  return key.key == ui::Key::F4 || ((key.key == ui::Key::Down || key.key == ui::Key::Up) && key.shift.alt);
}

bool ComboBoxWindow::message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // While the list is open its keys are the list's (Enter picks, Esc
  // closes).
  const bool key = msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_SYSKEYDOWN;
  if (key && SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0)) {
    result = callNative(hwnd, msg, wp, lp);
    return true;
  }
  return false;
}

void ComboBoxWindow::command(HWND from, UINT code) {
  const bool dropped = SendMessageW(from, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
    const int index = static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0));
    auto& combo = static_cast<ui::ComboBox&>(control_);
    if (index != combo.itemIndex()) form_.act([&combo, index] { combo.select(index); });
    if (form_.form()) render();
  } else if (code == CBN_SELENDCANCEL || code == CBN_CLOSEUP) {
    // The list closed without a pick: the model's selection shows again.
    if (form_.form()) render();
  }
}

void ComboBoxWindow::renderState() {
  const auto& model = static_cast<const ui::ComboBox&>(control_);
  HWND c = hwnd();
  if (shownItems_ != model.items()) {
    shownItems_ = model.items();
    SendMessageW(c, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : shownItems_) {
      const std::wstring text = toWide(item);
      SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  if (SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0)) return;
  if (static_cast<int>(SendMessageW(c, CB_GETCURSEL, 0, 0)) != model.itemIndex())
    SendMessageW(c, CB_SETCURSEL, static_cast<WPARAM>(model.itemIndex()), 0);
}

HWND CheckBoxWindow::createWindow(HWND parent) {
  // Which box is checked is the model's decision: the buttons do not
  // check themselves.
  const DWORD kind = control_.kind() == ui::ControlKind::RadioButton ? BS_RADIOBUTTON : BS_CHECKBOX;
  return makeWindow(WC_BUTTONW, WS_TABSTOP | kind, 0, parent);
}

void CheckBoxWindow::command(HWND, UINT code) {
  if (code != BN_CLICKED) return;
  form_.act([this] { static_cast<ui::CheckBox&>(control_).click(); });
  if (form_.form()) render();
}

// Check boxes take their container's colour unless the form gives them one.
bool CheckBoxWindow::paintsBackground() const { return !(control_.color() == ui::colors::White); }

void CheckBoxWindow::renderState() {
  const std::wstring text = toWide(control_.caption());
  if (windowText(hwnd()) != text) SetWindowTextW(hwnd(), text.c_str());
  const WPARAM checked = static_cast<const ui::CheckBox&>(control_).checked() ? BST_CHECKED : BST_UNCHECKED;
  if (static_cast<WPARAM>(SendMessageW(hwnd(), BM_GETCHECK, 0, 0)) != checked)
    SendMessageW(hwnd(), BM_SETCHECK, checked, 0);
}

}  // namespace winview
