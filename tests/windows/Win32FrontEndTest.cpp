// The Win32 front end (winview/) on a small form made in code, driven by
// the keys and clicks a person makes, under Wine on the virtual display:
// what the person does reaches the model first, and the standard controls
// show the model's state.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Win32Input.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "winview/FormWindow.h"
#include "winview/WinFrontEnd.h"

namespace {

using namespace win32test;

// A form with one control of each kind the tests drive. `add` hands back references that the
// members keep, and the handlers capture `this`, so they hold only while the form stays at its
// address.
class SampleForm : public ui::Form {
 public:
  SampleForm()
      : ui::Form("SampleForm"),
        eNome(add<ui::Edit>("eNome")),
        eValor(add<ui::NumericEdit>("eValor")),
        eLojas(add<ui::ComboBox>("eLojas")),
        chAtivo(add<ui::CheckBox>("chAtivo")),
        btGravar(add<ui::Button>("btGravar")),
        lblStatus(add<ui::Label>("lblStatus")) {
    setCaption("Amostra");
    setGeometry({100, 100, 420, 220});
    eNome.setGeometry({10, 10, 150, 21});
    // Tab orders 0 to 4 follow the layout from top to bottom; the tests count on `eNome` coming
    // first and `eValor` next.
    eNome.setTabOrder(0);
    eValor.setGeometry({10, 40, 100, 21});
    eValor.setTabOrder(1);
    eLojas.setGeometry({10, 70, 150, 21});
    eLojas.setTabOrder(2);
    // The three names begin with different letters, so a typed letter can match one item at most.
    // The selection starts at index 0.
    eLojas.setItems({"BRAVON", "ESTROVAL", "KELDANOR"});
    eLojas.setItemIndex(0);
    chAtivo.setGeometry({10, 100, 150, 17});
    chAtivo.setCaption("Ativo");
    chAtivo.setTabOrder(3);
    btGravar.setGeometry({10, 130, 90, 25});
    btGravar.setCaption("Gravar");
    btGravar.setTabOrder(4);
    lblStatus.setGeometry({10, 170, 300, 16});
    btGravar.onClick = [this](ui::Control&) { lblStatus.setCaption("gravado: " + eValor.text()); };
    // Just these two handlers write to `log`, so a single Tab from `eNome` leaves exactly two
    // entries, and their order shows that the exit runs before the enter.
    eNome.onExit = [this](ui::Control&) { log.push_back("eNome exit"); };
    eValor.onEnter = [this](ui::Control&) { log.push_back("eValor enter"); };
  }

  ui::Edit& eNome;
  ui::NumericEdit& eValor;
  ui::ComboBox& eLojas;
  ui::CheckBox& chAtivo;
  ui::Button& btGravar;
  ui::Label& lblStatus;
  std::vector<std::string> log;
};

// Googletest builds this fixture anew for each test, so no focus, text or log carries over. `form`
// is declared after `frontEnd` and is therefore destroyed before it; `TearDown` unregisters the
// front end ahead of both.
class Win32FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::setFrontEnd(&frontEnd);
    frontEnd.show(form, nullptr);
    pump();
    view = frontEnd.viewOf(form);
    // A fatal failure here makes googletest skip the test body, so the tests may use `view`
    // without checking it.
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override { ui::setFrontEnd(nullptr); }

  // Finds a window by the name string given to `add`, not by the member's name.
  HWND windowOf(const std::string& name) const { return view->windowOf(name); }

  winview::WinFrontEnd frontEnd;
  SampleForm form;
  winview::FormWindow* view = nullptr;
};

TEST_F(Win32FrontEnd, TheFirstTabStopHasTheModelsFocusAndTheSystemsFocus) {
  EXPECT_EQ(form.focused(), &form.eNome);
  EXPECT_EQ(GetFocus(), windowOf("eNome"));
  EXPECT_TRUE(IsWindowVisible(view->hwnd()));
  EXPECT_EQ(text(view->hwnd()), L"Amostra");
}

TEST_F(Win32FrontEnd, TypedKeysAreEditedByTheModelAndShownByTheEdit) {
  typeText(L"Ana Lu");
  pressKey(VK_BACK);
  EXPECT_EQ(form.eNome.text(), "Ana L");
  EXPECT_EQ(text(windowOf("eNome")), L"Ana L");
  // Tab leaves the edit (its exit runs) for the next tab stop.
  pressKey(VK_TAB);
  EXPECT_EQ(form.focused(), &form.eValor);
  EXPECT_EQ(GetFocus(), windowOf("eValor"));
  // Both events come from the one Tab: "eNome exit" first, then "eValor enter".
  EXPECT_EQ(form.log, (std::vector<std::string>{"eNome exit", "eValor enter"}));
  // The numeric edit takes digits and the comma only.
  typeText(L"12x,5");
  EXPECT_EQ(form.eValor.text(), "12,5");
  EXPECT_EQ(text(windowOf("eValor")), L"12,5");
  // Shift+Tab goes back; leaving writes the value formatted.
  pressKey(VK_TAB, true);
  EXPECT_EQ(form.focused(), &form.eNome);
  EXPECT_EQ(text(windowOf("eValor")), L"12,50");
}

TEST_F(Win32FrontEnd, TheArrowsOfAClosedListSelectInTheModel) {
  form.eLojas.setFocus();
  pump();
  // `pressKey` posts to whatever window has the focus, so without it the keys below would go to
  // another control.
  ASSERT_EQ(GetFocus(), windowOf("eLojas"));
  pressKey(VK_DOWN);
  EXPECT_EQ(form.eLojas.text(), "ESTROVAL");
  EXPECT_EQ(SendMessageW(windowOf("eLojas"), CB_GETCURSEL, 0, 0), 1);
  // A letter selects the next item that begins with it.
  typeText(L"k");
  EXPECT_EQ(form.eLojas.text(), "KELDANOR");
  EXPECT_EQ(SendMessageW(windowOf("eLojas"), CB_GETCURSEL, 0, 0), 2);
}

TEST_F(Win32FrontEnd, ClicksGoToTheModelsCheckBoxAndButton) {
  click(windowOf("chAtivo"));
  EXPECT_TRUE(form.chAtivo.checked());
  // The space typed next depends on this focus, since keys go to the focused window.
  EXPECT_EQ(form.focused(), &form.chAtivo);
  EXPECT_EQ(SendMessageW(windowOf("chAtivo"), BM_GETCHECK, 0, 0), BST_CHECKED);
  // The space bar clicks the focused box once.
  typeText(L" ");
  // Were the key handled twice, by the standard control and again by the model, two toggles would
  // leave the box checked.
  EXPECT_FALSE(form.chAtivo.checked());
  EXPECT_EQ(SendMessageW(windowOf("chAtivo"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  form.eValor.setText("7,25");
  click(windowOf("btGravar"));
  EXPECT_EQ(form.lblStatus.caption(), "gravado: 7,25");
  EXPECT_EQ(text(windowOf("lblStatus")), L"gravado: 7,25");
}

// The hint's tooltip text of a window, "" when it has none.
std::wstring hintOf(HWND tooltips, HWND owner, HWND window) {
  wchar_t buffer[256] = L"";
  TOOLINFOW tool{};
  // The structure's size without its last member, `lpReserved`; older common controls refuse the
  // larger size.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = owner;
  // A tool is looked up by the pair of owner window and id, and here the id is the control's
  // window handle. With no match the buffer keeps its initial empty string.
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.lpszText = buffer;
  SendMessageW(tooltips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  return buffer;
}

TEST_F(Win32FrontEnd, TheModelsChangesShowInTheControls) {
  form.btGravar.setHint("Grava o cálculo (F5)");
  pump();
  EXPECT_EQ(hintOf(view->tooltips(), view->hwnd(), windowOf("btGravar")), L"Grava o c\u00e1lculo (F5)");
  form.btGravar.setHint("");
  pump();
  EXPECT_EQ(hintOf(view->tooltips(), view->hwnd(), windowOf("btGravar")), L"");
  form.eNome.setText("Bravon");
  form.chAtivo.setCheckedSilently(true);
  form.btGravar.setEnabled(false);
  form.lblStatus.setVisible(false);
  pump();
  EXPECT_EQ(text(windowOf("eNome")), L"Bravon");
  EXPECT_EQ(SendMessageW(windowOf("chAtivo"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(windowOf("btGravar")));
  EXPECT_FALSE(IsWindowVisible(windowOf("lblStatus")));
  // A click on a disabled button does nothing.
  click(windowOf("btGravar"));
  // Posted mouse messages reach a disabled window too, unlike real clicks, so this also covers how
  // the front end handles them. The label never had a caption, so "" means `onClick` did not run.
  EXPECT_EQ(form.lblStatus.caption(), "");
}

// The message box's buttons, answered as a person would: a timer running
// inside the box's own loop reads the buttons and presses "Não".
struct BoxSeen {
  std::wstring yes, no;
};
// A timer procedure gets no pointer to the caller's data, so the texts travel through this global;
// the test clears it first.
BoxSeen seen;

// Runs at every tick until a box with a "No" button is active; earlier ticks return and leave the
// timer running. The texts are read before the answer, because the box's windows go away once it
// closes. The answer is posted, not sent, so this procedure returns before the box handles it.
void CALLBACK answerNo(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = GetActiveWindow();
  if (!box || !GetDlgItem(box, IDNO)) return;
  KillTimer(nullptr, timer);
  seen.yes = text(GetDlgItem(box, IDYES));
  seen.no = text(GetDlgItem(box, IDNO));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
}

TEST_F(Win32FrontEnd, MessageBoxesSpeakPortugueseAndGiveThePersonsAnswer) {
  seen = {};
  const unsigned long loopsBefore = frontEnd.nestedLoops().count();
  SetTimer(nullptr, 0, 50, &answerNo);
  const bool yes = frontEnd.dialogs().confirm("Gravar o cálculo?");
  EXPECT_FALSE(yes);
  EXPECT_EQ(seen.yes, L"&Sim");
  EXPECT_EQ(seen.no, L"&N\u00e3o");
  // The box ran a loop of its own: a press that caused it is spent.
  EXPECT_EQ(frontEnd.nestedLoops().count(), loopsBefore + 1);
}

// The button the modal dialog's timer clicks, once the dialog is active.
HWND modalButton = nullptr;

void CALLBACK clickModalButton(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (modalButton) click(modalButton);
}

TEST_F(Win32FrontEnd, AModalFormRunsUntilTheModelClosesIt) {
  SampleForm dialog;
  dialog.setCaption("Diálogo");
  dialog.btGravar.setModalResult(ui::modal::Ok);
  // The person clicks the dialog's button from inside its loop.
  HWND& button = modalButton;
  dialog.onShow = [&](ui::Form&) { SetTimer(nullptr, 0, 50, &clickModalButton); };
  dialog.onActivate = [&](ui::Form&) { button = frontEnd.viewOf(dialog)->windowOf("btGravar"); };
  EXPECT_EQ(frontEnd.showModal(dialog), ui::modal::Ok);
  EXPECT_FALSE(dialog.visible());
  EXPECT_FALSE(IsWindowVisible(frontEnd.viewOf(dialog)->hwnd()));
  EXPECT_TRUE(IsWindowEnabled(view->hwnd()));
  button = nullptr;
}

}  // namespace

namespace {

// The text prompt, answered from inside its own loop: the name typed into
// its edit, then OK.
std::wstring promptCaption;

void CALLBACK answerPrompt(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = GetActiveWindow();
  if (!dialog || !GetDlgItem(dialog, IDOK)) return;
  KillTimer(nullptr, timer);
  promptCaption = text(dialog);
  // The edit is found by its window class, ignoring case. `SetWindowTextW` replaces the whole
  // text, so nothing of the "Lista" passed to `inputQuery` remains in the answer.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t kind[32];
    GetClassNameW(child, kind, 32);
    if (lstrcmpiW(kind, L"Edit") == 0) SetWindowTextW(child, L"Lista de março");
  }
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

TEST_F(Win32FrontEnd, TheTextPromptGivesWhatThePersonTyped) {
  promptCaption.clear();
  SetTimer(nullptr, 0, 50, &answerPrompt);
  const std::optional<std::string> answer = frontEnd.dialogs().inputQuery("Salvar lista", "Nome da lista:", "Lista");
  EXPECT_EQ(promptCaption, L"Salvar lista");
  EXPECT_EQ(answer, std::optional<std::string>("Lista de março"));
}

TEST(Win32FrontEndOwner, TheHostDestroyingItsWindowTakesTheFormsWindowAndTellsWhoseItWas) {
  winview::WinFrontEnd frontEnd;
  ui::setFrontEnd(&frontEnd);
  void* gone = nullptr;
  frontEnd.setOwnerGoneHandler([&gone](void* owner) { gone = owner; });
  HWND host = CreateWindowExW(0, L"STATIC", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  {
    // The inner scope destroys the form while the front end is still registered.
    SampleForm form;
    frontEnd.show(form, host);
    pump();
    // The handle is kept because `viewOf` gives null once the host is gone.
    HWND frame = frontEnd.viewOf(form)->hwnd();
    EXPECT_EQ(GetWindow(frame, GW_OWNER), host);
    // Windows destroys owned windows along with their owner, so the form's frame goes without the
    // front end asking for it.
    DestroyWindow(host);
    pump();
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(frontEnd.viewOf(form), nullptr);
    EXPECT_EQ(gone, static_cast<void*>(host));
  }
  ui::setFrontEnd(nullptr);
}

}  // namespace
