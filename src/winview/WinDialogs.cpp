#include "winview/WinDialogs.h"

#include <algorithm>
#include <vector>

#include "winview/Gdi.h"
#include "winview/WinText.h"

namespace winview {

namespace {

// The system's button sets, each with its buttons in the order shown.
struct ButtonSet {
  UINT type;
  // The order matters: messageBox takes a button's place in this list as its number when it
  // chooses the default.
  std::vector<ui::MsgButton> buttons;
};

const std::vector<ButtonSet>& buttonSets() {
  using B = ui::MsgButton;
  static const std::vector<ButtonSet> sets = {
      {MB_OK, {B::Ok}},
      {MB_OKCANCEL, {B::Ok, B::Cancel}},
      {MB_YESNO, {B::Yes, B::No}},
      {MB_RETRYCANCEL, {B::Retry, B::Cancel}},
      {MB_YESNOCANCEL, {B::Yes, B::No, B::Cancel}},
      {MB_ABORTRETRYIGNORE, {B::Abort, B::Retry, B::Ignore}},
  };
  return sets;
}

// The smallest set that holds every button asked for (OK for none).
const ButtonSet& setFor(const ui::MsgButtons& asked) {
  // The first set, OK alone, is also the answer when no set holds all the buttons asked for.
  const ButtonSet* best = &buttonSets().front();
  size_t bestSize = 0;
  for (const ButtonSet& set : buttonSets()) {
    // An empty request is held by any set, so the smallest one wins.
    const bool holds = std::all_of(asked.begin(), asked.end(), [&](ui::MsgButton b) {
      return std::find(set.buttons.begin(), set.buttons.end(), b) != set.buttons.end();
    });
    // The comparison is strict, so the earlier set wins among equals: Cancel alone gives OK and
    // Cancel, not Retry and Cancel. Yes with Cancel fits only the set of three, so No is shown as
    // well.
    if (holds && (bestSize == 0 || set.buttons.size() < bestSize)) {
      best = &set;
      bestSize = set.buttons.size();
    }
  }
  return *best;
}

// The same ids serve twice: renameButtons finds the buttons of a box by them, and messageBox
// matches the system's answer against them.
int commandOf(ui::MsgButton b) {
  switch (b) {
    case ui::MsgButton::Ok: return IDOK;
    case ui::MsgButton::Cancel: return IDCANCEL;
    case ui::MsgButton::Yes: return IDYES;
    case ui::MsgButton::No: return IDNO;
    case ui::MsgButton::Abort: return IDABORT;
    case ui::MsgButton::Retry: return IDRETRY;
    case ui::MsgButton::Ignore: return IDIGNORE;
  }
  return IDOK;
}

UINT iconOf(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::None: return 0;
    case ui::MsgIcon::Information: return MB_ICONINFORMATION;
    case ui::MsgIcon::Warning: return MB_ICONWARNING;
    case ui::MsgIcon::Error: return MB_ICONERROR;
    case ui::MsgIcon::Confirmation: return MB_ICONQUESTION;
  }
  return 0;
}

// The window a dialog belongs to: the active window of the thread (a
// modal form's, when one is open), so the dialog sits over what the person
// is looking at.
HWND dialogOwner() { return GetActiveWindow(); }

// While a message box opens, its buttons get the Portuguese texts.
HHOOK boxHook = nullptr;

LRESULT CALLBACK renameButtons(int code, WPARAM wp, LPARAM lp) {
  // The hook is told just before a window is activated, when the box already has its buttons but
  // the person has not yet used them. GetDlgItem finds nothing for a button the box lacks, and
  // that one is skipped.
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wp);
    for (ui::MsgButton b : {ui::MsgButton::Ok, ui::MsgButton::Cancel, ui::MsgButton::Yes, ui::MsgButton::No,
                            ui::MsgButton::Abort, ui::MsgButton::Retry, ui::MsgButton::Ignore})
      if (HWND button = GetDlgItem(box, commandOf(b))) SetWindowTextW(button, buttonText(b));
  }
  // The call is passed on in any case, so other hooks of the thread still see it and the
  // activation is not blocked here.
  return CallNextHookEx(boxHook, code, wp, lp);
}

// The text prompt: a dialog template made in memory (caption, prompt,
// edit, OK and Cancel), in the controls' font.
class PromptTemplate {
 public:
  // The parts must follow each other just as Windows reads them: header, menu, class, title, font,
  // then the items. DS_SETFONT is what makes Windows expect the font's size and name after the
  // title.
  PromptTemplate(const std::wstring& caption) {
    DLGTEMPLATE header{};
    header.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Must equal the number of item calls below, because Windows reads that many entries.
    header.cdit = 4;
    // Sizes and positions are in dialog units, which grow with the font, and not in pixels.
    header.cx = 220;
    header.cy = 64;
    put(&header, sizeof header);
    word(0);  // no menu
    word(0);  // the standard class
    text(caption);
    word(8);  // the font's points
    text(L"Tahoma");
    // The last number is the system's class atom: 0x0082 for a static text, 0x0081 for an edit,
    // 0x0080 for a button.
    item(WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 7, 7, 206, 18, kPrompt, 0x0082);
    item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 26, 206, 12, kEdit, 0x0081);
    item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 110, 44, 50, 14, IDOK, 0x0080, L"OK");
    item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 163, 44, 50, 14, IDCANCEL, 0x0080, L"Cancelar");
  }
  // Points into bytes_, so it is valid only while this object lives.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

  static constexpr int kPrompt = 100, kEdit = 101;

 private:
  void put(const void* data, size_t size) {
    const auto* p = static_cast<const BYTE*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void word(WORD w) { put(&w, sizeof w); }
  // The closing null is part of the format: "OK" takes three units, six bytes.
  void text(const std::wstring& s) { put(s.c_str(), (s.size() + 1) * sizeof(wchar_t)); }
  // An item must start on a multiple of four bytes, measured from the start of the template; 45
  // bytes are filled up to 48.
  void align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  void item(DWORD style, short x, short y, short cx, short cy, int id, WORD atom, const std::wstring& caption = L"") {
    align();
    DLGITEMTEMPLATE entry{};
    entry.style = style;
    entry.x = x;
    entry.y = y;
    entry.cx = cx;
    entry.cy = cy;
    entry.id = static_cast<WORD>(id);
    put(&entry, sizeof entry);
    // 0xFFFF announces a class atom in the next word; anything else would be read as the start of
    // a class name.
    word(0xFFFF);
    word(atom);
    text(caption);
    word(0);  // no creation data
  }
  std::vector<BYTE> bytes_;
};

// Goes into the prompt with the initial text and comes out with the typed one, which replaces it
// only on OK.
struct Prompt {
  std::wstring prompt;
  std::wstring text;
};

INT_PTR CALLBACK promptProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Only WM_INITDIALOG carries the Prompt; it is kept with the dialog so that the later OK can
      // find it.
      SetWindowLongPtrW(dialog, DWLP_USER, lp);
      auto* p = reinterpret_cast<Prompt*>(lp);
      SetDlgItemTextW(dialog, PromptTemplate::kPrompt, p->prompt.c_str());
      SetDlgItemTextW(dialog, PromptTemplate::kEdit, p->text.c_str());
      SendDlgItemMessageW(dialog, PromptTemplate::kEdit, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, PromptTemplate::kEdit));
      // FALSE tells Windows that the focus has already been set, here to the edit with all its
      // text selected. TRUE would let the system choose the control.
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        if (LOWORD(wp) == IDOK) {
          auto* p = reinterpret_cast<Prompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
          // The edit's text is fetched before EndDialog, while the window still exists.
          p->text = windowText(GetDlgItem(dialog, PromptTemplate::kEdit));
        }
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// Serves both opening and saving, which differ in the flags and in the system call. Empty fields
// of the request become null pointers, which leave the choice to the system.
std::optional<std::string> runFileDialog(const ui::FileDialogRequest& request, bool save) {
  const std::wstring filter = toDialogFilter(request.filter);
  const std::wstring title = toWide(request.title);
  const std::wstring folder = toWide(request.initialDir);
  std::wstring ext = toWide(request.defaultExt);
  // Windows wants the default extension without its dot, so ".txt" becomes "txt".
  if (!ext.empty() && ext[0] == L'.') ext.erase(0, 1);
  std::wstring file = toWide(request.fileName);
  // The buffer is both input and output: it starts with the suggested name, ended by a null, and
  // receives the chosen path. The 32768 characters leave room for a path far longer than the
  // suggestion.
  file.resize(std::max<size_t>(file.size() + 1, 32768), L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = dialogOwner();
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  // Filters are numbered from 1; zero would mean a custom filter.
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  // Whether an existing file may be replaced is the system's question.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | (save ? 0 : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // Cancelling and a dialog that failed to open look the same to the caller.
  if (!chosen) return std::nullopt;
  // Going through c_str cuts the text at its first null; the buffer itself keeps its full size.
  return toUtf8(std::wstring(file.c_str()));
}

}  // namespace

const char* defaultCaption(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::Information: return "Informação";
    case ui::MsgIcon::Warning: return "Aviso";
    case ui::MsgIcon::Error: return "Erro";
    case ui::MsgIcon::Confirmation: return "Confirmação";
    case ui::MsgIcon::None: break;
  }
  return "";
}

// The ampersand marks the letter that works as the button's shortcut key.
const wchar_t* buttonText(ui::MsgButton b) {
  switch (b) {
    case ui::MsgButton::Ok: return L"OK";
    case ui::MsgButton::Cancel: return L"Cancelar";
    case ui::MsgButton::Yes: return L"&Sim";
    case ui::MsgButton::No: return L"&N\u00e3o";
    case ui::MsgButton::Abort: return L"&Abortar";
    case ui::MsgButton::Retry: return L"&Repetir";
    case ui::MsgButton::Ignore: return L"&Ignorar";
  }
  return L"OK";
}

// Turns bars into nulls and closes the list with two more: "Text|*.txt" becomes Text, null, *.txt,
// null, null. An empty filter stays empty, and runFileDialog then passes none.
std::wstring toDialogFilter(const std::string& windowsFilter) {
  std::wstring filter = toWide(windowsFilter);
  if (filter.empty()) return filter;
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  return filter;
}

// Gives the arrow back if the waiting cursor is still on; otherwise nothing happens.
WinDialogs::~WinDialogs() { setWaitCursor(false); }

ui::MsgButton WinDialogs::messageBox(const ui::MessageBoxRequest& request) {
  const ui::MsgButtons asked = request.buttons.empty() ? ui::MsgButtons{ui::MsgButton::Ok} : request.buttons;
  const ButtonSet& set = setFor(asked);
  const ui::MsgButton def = request.defaultButton.value_or(asked.front());
  UINT type = set.type | iconOf(request.icon) | MB_APPLMODAL;
  const auto position = std::find(set.buttons.begin(), set.buttons.end(), def) - set.buttons.begin();
  if (position == 1) type |= MB_DEFBUTTON2;
  if (position == 2) type |= MB_DEFBUTTON3;
  const std::wstring text = toWide(request.text);
  const std::wstring caption = toWide(request.caption.empty() ? defaultCaption(request.icon) : request.caption);
  loops_->note();
  HWND owner = dialogOwner();
  boxHook = SetWindowsHookExW(WH_CBT, &renameButtons, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text.c_str(), caption.c_str(), type);
  if (boxHook) UnhookWindowsHookEx(boxHook);
  boxHook = nullptr;
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  for (ui::MsgButton b : set.buttons)
    if (commandOf(b) == answer) return b;
  // Closed without a choice.
  if (std::find(asked.begin(), asked.end(), ui::MsgButton::Cancel) != asked.end()) return ui::MsgButton::Cancel;
  if (std::find(asked.begin(), asked.end(), ui::MsgButton::No) != asked.end()) return ui::MsgButton::No;
  return asked.front();
}

std::optional<std::string> WinDialogs::inputQuery(const std::string& caption, const std::string& prompt,
                                                  const std::string& initial) {
  const PromptTemplate dialog(toWide(caption));
  Prompt p{toWide(prompt), toWide(initial)};
  loops_->note();
  HWND owner = dialogOwner();
  const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, &promptProc,
                                                 reinterpret_cast<LPARAM>(&p));
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  if (answer != IDOK) return std::nullopt;
  return toUtf8(p.text);
}

std::optional<std::string> WinDialogs::openFile(const ui::FileDialogRequest& request) {
  loops_->note();
  return runFileDialog(request, false);
}

std::optional<std::string> WinDialogs::saveFile(const ui::FileDialogRequest& request) {
  loops_->note();
  return runFileDialog(request, true);
}

void WinDialogs::beep() { MessageBeep(MB_OK); }

void WinDialogs::setWaitCursor(bool wait) {
  // Repeating the current state does nothing, so calls do not nest: one false ends any number of
  // trues.
  if (wait == waiting_) return;
  waiting_ = wait;
  SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

// Handles what is waiting in the queue and returns without waiting for more. Window procedures run
// inside this call, so the caller's state may be changed by them before it returns.
void WinDialogs::processMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PM_REMOVE has taken the quit message out of the queue, so it is posted again with the same
    // exit code.
    if (msg.message == WM_QUIT) {
      // The application's own loop ends on it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace winview
