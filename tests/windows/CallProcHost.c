/*
 * A Windows host in plain C that opens the plug-in as the ERP does when the
 * Firebird client is missing or unusable: a window of its own, active, with
 * its message loop; CallProc called twice on the host's thread. Each time
 * the plug-in must show its information box owned by the host's window,
 * with the client's whole message, write it to VOQError.log beside the
 * host, call the host's SetLibOpen, and return once the box closes on its
 * button (a click posted to the box, as a person's click arrives). Then the
 * host's window is closed through its loop and the library freed.
 *   callproc_host.exe prelvanto.dll
 * Run from a folder without fbclient.dll, or with an unusable one. Prints
 * one line per failed check, the box's text and owner, and a summary; the
 * exit code is the number of failures.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "plugin/PluginInterface.h"

static int checks = 0, failures = 0;

static void check(int ok, const char* what) {
  ++checks;
  if (!ok) {
    ++failures;
    printf("FAILED: %s\n", what);
  }
}

/* SetLibOpen, the host's export the plug-in calls once per CallProc. */
static int libOpenCalls = 0;
static int32_t libOpenId = 0;
__declspec(dllexport) void PV_PLUGIN_CALL SetLibOpen(int32_t idLibrary) {
  ++libOpenCalls;
  libOpenId = idLibrary;
}

static HWND hostWindow = NULL;

/* What the timer found of the box. */
static struct {
  int seen;
  HWND owner;
  wchar_t text[1024];
  wchar_t caption[256];
} box;

static BOOL CALLBACK findBox(HWND window, LPARAM found) {
  wchar_t className[64];
  if (GetClassNameW(window, className, 64) && wcscmp(className, L"#32770") == 0 && IsWindowVisible(window)) {
    *(HWND*)found = window;
    return FALSE;
  }
  return TRUE;
}

/* Runs inside the box's own loop: reads the box, then clicks its button
 * by a posted message. */
static void CALLBACK answerBox(HWND window, UINT message, UINT_PTR timer, DWORD time) {
  (void)window, (void)message, (void)time;
  HWND found = NULL;
  EnumThreadWindows(GetCurrentThreadId(), findBox, (LPARAM)&found);
  if (!found) return;
  KillTimer(NULL, timer);
  box.seen = 1;
  box.owner = GetWindow(found, GW_OWNER);
  GetDlgItemTextW(found, 0xFFFF, box.text, 1024);
  GetWindowTextW(found, box.caption, 256);
  HWND ok = GetDlgItem(found, IDOK);
  PostMessageW(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)ok);
}

/* The box never came: stop waiting for it. */
static void CALLBACK giveUp(HWND window, UINT message, UINT_PTR timer, DWORD time) {
  (void)window, (void)message, (void)time;
  KillTimer(NULL, timer);
  HWND found = NULL;
  EnumThreadWindows(GetCurrentThreadId(), findBox, (LPARAM)&found);
  if (found) PostMessageW(found, WM_CLOSE, 0, 0);
}

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_DESTROY) {
    PostQuitMessage(7);
    return 0;
  }
  return DefWindowProcW(window, message, wp, lp);
}

static void pump(void) {
  MSG msg;
  while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

/* The whole log, or an empty text. */
static void readLog(const char* path, char* text, size_t size) {
  text[0] = 0;
  FILE* f = fopen(path, "rb");
  if (!f) return;
  size_t n = fread(text, 1, size - 1, f);
  text[n] = 0;
  fclose(f);
}

static int count(const char* text, const char* part) {
  int n = 0;
  for (const char* at = text; (at = strstr(at, part)) != NULL; at += strlen(part)) ++n;
  return n;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    printf("usage: callproc_host prelvanto.dll\n");
    return 100;
  }
  char folder[MAX_PATH];
  DWORD n = GetModuleFileNameA(NULL, folder, MAX_PATH);
  while (n > 0 && folder[n - 1] != '\\' && folder[n - 1] != '/') --n;
  folder[n] = 0;
  char logPath[MAX_PATH];
  snprintf(logPath, sizeof logPath, "%sVOQError.log", folder);
  DeleteFileA(logPath);

  WNDCLASSW wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = hostProc;
  wc.hInstance = GetModuleHandleW(NULL);
  wc.lpszClassName = L"VOQHost";
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
  hostWindow = CreateWindowExW(0, L"VOQHost", L"VOQ", WS_OVERLAPPEDWINDOW, 40, 40, 640, 480, NULL, NULL,
                               wc.hInstance, NULL);
  check(hostWindow != NULL, "the host's window is created");
  ShowWindow(hostWindow, SW_SHOW);
  SetForegroundWindow(hostWindow);
  SetActiveWindow(hostWindow);
  pump();

  HMODULE library = LoadLibraryA(argv[1]);
  if (!library) {
    printf("FAILED: LoadLibrary(%s): error %lu\n", argv[1], (unsigned long)GetLastError());
    return 101;
  }
  PvCallProcProc callProc = (PvCallProcProc)(void*)GetProcAddress(library, "CallProc");
  check(callProc != NULL, "CallProc is exported");
  if (!callProc) return failures;

  /* The message, as the log holds it (Windows-1252). */
  static const char kLogged[] = "N\xe3o foi poss\xedvel carregar o cliente do Firebird (fbclient.dll): ";
  static const wchar_t kShown[] = L"N\u00e3o foi poss\u00edvel carregar o cliente do Firebird (fbclient.dll): ";
  static const wchar_t kRemedy[] =
      L". Instale o cliente do Firebird 3 ou copie o fbclient.dll para a pasta do programa.";
  for (int call = 1; call <= 2; ++call) {
    memset(&box, 0, sizeof box);
    const UINT_PTR answer = SetTimer(NULL, 0, 50, answerBox);
    const UINT_PTR limit = SetTimer(NULL, 0, 20000, giveUp);
    callProc("Prelvanto", hostWindow, 40 + call, 0, "servidor:c:\\voq\\dados\\voq.fdb", "CAIXA", "segredo", "");
    KillTimer(NULL, answer);
    KillTimer(NULL, limit);
    pump();
    char what[160];
    snprintf(what, sizeof what, "call %d: the box shows and closes on its button", call);
    check(box.seen, what);
    snprintf(what, sizeof what, "call %d: the box is owned by the host's window", call);
    check(box.owner == hostWindow, what);
    const size_t textLength = wcslen(box.text), remedyLength = wcslen(kRemedy);
    snprintf(what, sizeof what, "call %d: the box holds the client's whole message in Portuguese", call);
    check(wcsncmp(box.text, kShown, wcslen(kShown)) == 0 && textLength > remedyLength &&
              wcscmp(box.text + textLength - remedyLength, kRemedy) == 0 && wcsstr(box.text, L"%1") == NULL &&
              wcsstr(box.text, L"..") == NULL,
          what);
    snprintf(what, sizeof what, "call %d: SetLibOpen is called once with the library id", call);
    check(libOpenCalls == call && libOpenId == 40 + call, what);
    char log[16384];
    readLog(logPath, log, sizeof log);
    snprintf(what, sizeof what, "call %d: VOQError.log holds the message", call);
    check(count(log, kLogged) == call && strstr(log, "%1") == NULL, what);
    char text[4096], caption[512];
    WideCharToMultiByte(CP_UTF8, 0, box.text, -1, text, sizeof text, NULL, NULL);
    WideCharToMultiByte(CP_UTF8, 0, box.caption, -1, caption, sizeof caption, NULL, NULL);
    printf("callproc_host: call %d: box \"%s\" (caption \"%s\"), owner %s\n", call, text, caption,
           box.owner == hostWindow ? "the host's window" : box.owner ? "another window" : "none");
  }

  check(IsWindow(hostWindow) && IsWindowEnabled(hostWindow), "the host's window is enabled again");
  PostMessageW(hostWindow, WM_CLOSE, 0, 0);
  MSG msg;
  int code = -1;
  const UINT_PTR limit = SetTimer(NULL, 0, 10000, NULL);
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.wParam == limit) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (msg.message == WM_QUIT) code = (int)msg.wParam;
  KillTimer(NULL, limit);
  check(code == 7, "the host's window closes through its message loop");
  check(FreeLibrary(library) != 0, "FreeLibrary");
  printf("callproc_host: %d checks, %d failed\n", checks, failures);
  return failures;
}
