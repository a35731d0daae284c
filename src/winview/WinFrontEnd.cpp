#include "winview/WinFrontEnd.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Beep.h"
#include "ui/ExceptionHandler.h"
#include "ui/Form.h"
#include "winview/FormWindow.h"
#include "winview/Gdi.h"

namespace winview {

namespace {

const wchar_t kFrameClass[] = L"PrelvantoForm";
const wchar_t kContainerClass[] = L"PrelvantoContainer";
const wchar_t kMessagesClass[] = L"PrelvantoFrontEnd";

// What the front end posts itself.
constexpr UINT kDeleteForgotten = WM_APP + 1;
constexpr UINT kOwnerGone = WM_APP + 2;

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!view || msg == WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
  return view->frameMessage(hwnd, msg, wp, lp);
}

LRESULT CALLBACK containerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (auto* view = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); view && msg != WM_NCCREATE) {
    LRESULT result = 0;
    if (view->containerMessage(hwnd, msg, wp, lp, result)) return result;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK messagesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* frontEnd = reinterpret_cast<WinFrontEnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (frontEnd && (msg == kDeleteForgotten || msg == kOwnerGone)) return frontEnd->ownMessage(msg, wp, lp);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// The classes, registered once for the module (a class of a library stays
// registered while the process runs).
void registerClasses() {
  static bool registered = false;
  if (registered) return;
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW frame{};
  frame.cbSize = sizeof frame;
  frame.style = CS_DBLCLKS;
  frame.lpfnWndProc = &frameProc;
  frame.hInstance = WinFrontEnd::instance();
  frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  frame.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  frame.lpszClassName = kFrameClass;
  WNDCLASSEXW container = frame;
  container.lpfnWndProc = &containerProc;
  container.hIcon = nullptr;
  container.lpszClassName = kContainerClass;
  WNDCLASSEXW messages{};
  messages.cbSize = sizeof messages;
  messages.lpfnWndProc = &messagesProc;
  messages.hInstance = WinFrontEnd::instance();
  messages.lpszClassName = kMessagesClass;
  for (const WNDCLASSEXW* c : {&frame, &container, &messages})
    if (!RegisterClassExW(c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw std::runtime_error("A classe de janela do Prelvanto não pôde ser registrada.");
  registered = true;
}

}  // namespace

HINSTANCE WinFrontEnd::instance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&registerClasses), &module);
  return module;
}

const wchar_t* WinFrontEnd::frameClass() { return kFrameClass; }
const wchar_t* WinFrontEnd::containerClass() { return kContainerClass; }

WinFrontEnd::WinFrontEnd() {
  registerClasses();
  messages_ = CreateWindowExW(0, kMessagesClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance(), this);
  platform::setBeepHandler([] { MessageBeep(MB_OK); });
}

WinFrontEnd::~WinFrontEnd() {
  platform::setBeepHandler({});
  auto views = std::move(views_);
  views_.clear();
  for (auto& [form, view] : views) view->detachForm();
  views.clear();
  forgotten_.clear();
  if (messages_) DestroyWindow(messages_);
  releaseGdiObjects();
}

FormWindow* WinFrontEnd::viewOf(const ui::Form& form) const {
  auto it = views_.find(&form);
  return it == views_.end() ? nullptr : it->second.get();
}

FormWindow& WinFrontEnd::viewFor(ui::Form& form, HWND owner) {
  if (FormWindow* v = viewOf(form)) return *v;
  auto view = std::make_unique<FormWindow>(*this, form, owner);
  FormWindow& ref = *view;
  views_[&form] = std::move(view);
  return ref;
}

void WinFrontEnd::show(ui::Form& form, void* owner) {
  FormWindow& view = viewFor(form, static_cast<HWND>(owner));
  // The model marks the form visible (its OnShow runs); the window follows.
  ui::runEvent([&] { form.setVisible(true); });
  if (viewOf(form) == &view && form.visible()) view.showWindow();
}

int WinFrontEnd::showModal(ui::Form& form) {
  // A modal form belongs to the window the person is working in, which is
  // disabled meanwhile, as under the host's own dialogs.
  HWND owner = GetActiveWindow();
  FormWindow* view = &viewFor(form, owner);
  form.setModalResult(ui::modal::None);
  loops_.note();
  ui::runEvent([&] { form.setVisible(true); });
  view = viewOf(form);
  if (view && form.visible() && form.modalResult() == ui::modal::None) {
    const bool disableOwner = owner && owner != view->hwnd() && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    view->setModal(true);
    view->showWindow();
    MSG msg;
    while (viewOf(form) == view && form.visible() && form.modalResult() == ui::modal::None &&
           IsWindow(view->hwnd())) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        // The application is quitting: its own loop sees the quit too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The owner is enabled before the form's window goes, so that the
    // system gives it the activation back.
    if (disableOwner) EnableWindow(owner, TRUE);
    if (viewOf(form) == view) view->setModal(false);
  }
  // The loop ended with the form still open (its window went): closed as
  // by its close box.
  if (viewOf(form) && form.visible()) ui::runEvent([&] { form.close(); });
  if (FormWindow* v = viewOf(form)) v->hideWindow();
  if (owner && IsWindowVisible(owner)) SetActiveWindow(owner);
  return form.modalResult() != ui::modal::None ? form.modalResult() : ui::modal::Cancel;
}

void WinFrontEnd::hide(ui::Form& form) {
  ui::runEvent([&] { form.setVisible(false); });
  if (FormWindow* v = viewOf(form)) v->hideWindow();
}

void WinFrontEnd::forget(ui::Form& form) {
  auto it = views_.find(&form);
  if (it == views_.end()) return;
  std::unique_ptr<FormWindow> view = std::move(it->second);
  views_.erase(it);
  view->detachForm();
  view->hideWindow();
  // Later: the window may be in the middle of handling the message that
  // destroyed its form.
  forgotten_.push_back(std::move(view));
  PostMessageW(messages_, kDeleteForgotten, 0, 0);
}

void WinFrontEnd::deleteForgotten() {
  auto going = std::move(forgotten_);
  forgotten_.clear();
  going.clear();
}

void WinFrontEnd::windowDestroyed(FormWindow& view) {
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->second.get() != &view) continue;
    std::unique_ptr<FormWindow> gone = std::move(it->second);
    views_.erase(it);
    gone->detachForm();
    if (lastActive_ == gone->hwnd()) lastActive_ = nullptr;
    HWND owner = gone->owner();
    forgotten_.push_back(std::move(gone));
    PostMessageW(messages_, kDeleteForgotten, 0, 0);
    if (owner && ownerGone_) PostMessageW(messages_, kOwnerGone, reinterpret_cast<WPARAM>(owner), 0);
    return;
  }
}

LRESULT WinFrontEnd::ownMessage(UINT msg, WPARAM wp, LPARAM) {
  if (msg == kDeleteForgotten) {
    deleteForgotten();
  } else if (msg == kOwnerGone && ownerGone_) {
    void* owner = reinterpret_cast<void*>(wp);
    act([this, owner] { ownerGone_(owner); });
  }
  return 0;
}

void WinFrontEnd::act(const std::function<void()>& action) {
  try {
    ui::runEvent(action);
  } catch (const std::exception& e) {
    // The exception handler itself failed: the person still hears of it.
    try {
      dialogs_.error(e.what());
    } catch (...) {
    }
  } catch (...) {
  }
}

void WinFrontEnd::activationChanged(FormWindow& view, bool active, HWND other) {
  HWND window = view.hwnd();
  if (!active) {
    // Leaving the application (for a window of another process, or none)
    // changes no form's activation; coming back to the same window neither.
    DWORD process = 0;
    if (!other || (GetWindowThreadProcessId(other, &process), process != GetCurrentProcessId())) return;
    lastActive_ = nullptr;
    if (activationDepth_ > 0) return;
    if (ui::Form* left = view.form()) act([left] { left->deactivate(); });
    return;
  }
  const HWND previous = lastActive_;
  lastActive_ = window;
  if (previous == window) return;
  // A dialog shown while a form activates (by its OnActivate, or the error
  // box of its exception) neither deactivates nor activates it again.
  if (activationDepth_ > 0) return;
  if (ui::Form* entered = view.form()) {
    ++activationDepth_;
    act([entered] { entered->activate(); });
    --activationDepth_;
  }
}

}  // namespace winview
