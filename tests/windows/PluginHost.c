/*
 * A Windows host in plain C, as the ERP loads its plug-ins: loads
 * prelvanto.dll with LoadLibrary, finds the five exports by name and by
 * ordinal, and checks the four information exports, the COM BSTRs that
 * Category and Description assign, and the library's version resource.
 * Prints one line per failed check and a summary; the exit code is the
 * number of failures.
 *   plugin_host.exe path\to\prelvanto.dll
 */
#include <windows.h>
#include <oleauto.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "ProductVersion.h"
#include "plugin/PluginInterface.h"

static int checks = 0, failures = 0;

static void check(int ok, const char* what) {
  ++checks;
  if (!ok) {
    ++failures;
    printf("FAILED: %s\n", what);
  }
}

/* Whether the BSTR holds exactly `expected` (its length prefix, its units
 * and the NUL after them). */
static int bstrIs(BSTR s, const wchar_t* expected) {
  const UINT n = (UINT)wcslen(expected);
  return s && SysStringLen(s) == n && SysStringByteLen(s) == n * sizeof(OLECHAR) &&
         memcmp(s, expected, n * sizeof(OLECHAR)) == 0 && s[n] == 0;
}

/* One text of the version resource's Portuguese (Brazil), Unicode block. */
static const wchar_t* versionText(void* info, const wchar_t* name) {
  wchar_t path[128];
  swprintf(path, 128, L"\\StringFileInfo\\041604B0\\%ls", name);
  void* value = NULL;
  UINT length = 0;
  return VerQueryValueW(info, path, &value, &length) && length ? (const wchar_t*)value : L"";
}

/* The version resource Explorer and the ERP's plug-in list show: the
 * product's one version number (PRELVANTO_VERSION, as `prelvanto --version`
 * prints it), in the fixed part and in the texts. */
static void checkVersionResource(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  check(size > 0, "the library has a version resource");
  if (!size) return;
  void* info = malloc(size);
  if (!info || !GetFileVersionInfoA(path, 0, size, info)) {
    check(0, "the version resource reads");
    free(info);
    return;
  }
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  const DWORD parts[4] = {PRELVANTO_VERSION_PARTS};
  check(VerQueryValueW(info, L"\\", (void**)&fixed, &length) && fixed &&
            fixed->dwFileVersionMS == ((parts[0] << 16) | parts[1]) &&
            fixed->dwFileVersionLS == ((parts[2] << 16) | parts[3]) &&
            fixed->dwProductVersionMS == fixed->dwFileVersionMS &&
            fixed->dwProductVersionLS == fixed->dwFileVersionLS && fixed->dwFileType == VFT_DLL,
        "the file and product version numbers are the product's");
  wchar_t version[32];
  swprintf(version, 32, L"%hs", PRELVANTO_VERSION);
  check(wcscmp(versionText(info, L"FileVersion"), version) == 0, "FileVersion is " PRELVANTO_VERSION);
  check(wcscmp(versionText(info, L"ProductVersion"), version) == 0, "ProductVersion is " PRELVANTO_VERSION);
  check(wcscmp(versionText(info, L"FileDescription"), L"Prelvanto: c\u00e1lculo de pre\u00e7os para o VOQ") == 0,
        "FileDescription describes the plug-in");
  check(wcscmp(versionText(info, L"CompanyName"), L"Prelvanto") == 0, "CompanyName is set");
  check(wcscmp(versionText(info, L"ProductName"), L"Prelvanto") == 0, "ProductName is Prelvanto");
  free(info);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    printf("usage: plugin_host prelvanto.dll\n");
    return 100;
  }
  HMODULE library = LoadLibraryA(argv[1]);
  if (!library) {
    printf("FAILED: LoadLibrary(%s): error %lu\n", argv[1], (unsigned long)GetLastError());
    return 101;
  }
  static const char* const names[5] = {"CategoryIcon", "SelectIcon", "Category", "Description", "CallProc"};
  FARPROC byName[5];
  for (int i = 0; i < 5; ++i) {
    byName[i] = GetProcAddress(library, names[i]);
    char what[96];
    snprintf(what, sizeof what, "%s is exported by name and as ordinal %d", names[i], i + 1);
    check(byName[i] != NULL && GetProcAddress(library, MAKEINTRESOURCEA(i + 1)) == byName[i], what);
  }
  check(GetProcAddress(library, MAKEINTRESOURCEA(6)) == NULL, "there is no sixth export");
  if (failures) return failures;

  PvCategoryIconProc categoryIcon = (PvCategoryIconProc)(void*)byName[0];
  PvSelectIconProc selectIcon = (PvSelectIconProc)(void*)byName[1];
  PvCategoryProc category = (PvCategoryProc)(void*)byName[2];
  PvDescriptionProc description = (PvDescriptionProc)(void*)byName[3];
  check(categoryIcon() == 1, "CategoryIcon returns 1");
  check(selectIcon() == 1, "SelectIcon returns 1");

  /* The slot held a string of the host's: the export frees it and assigns
   * a new BSTR, which the host frees with SysFreeString. */
  BSTR slot = SysAllocString(L"antigo");
  category((PvWideString*)&slot);
  check(bstrIs(slot, L"C\u00e1lculos"), "Category assigns the BSTR \"C\u00e1lculos\"");
  SysFreeString(slot);

  slot = NULL;
  description((PvWideString*)&slot);
  check(bstrIs(slot, L"Prelvanto"), "Description assigns the BSTR \"Prelvanto\" to an empty slot");
  BSTR first = slot;
  description((PvWideString*)&slot);
  check(bstrIs(slot, L"Prelvanto"), "a second Description assigns it again");
  (void)first; /* freed by the export: not touched again */
  SysFreeString(slot);

  category(NULL);
  check(1, "Category with no slot returns");

  check(FreeLibrary(library) != 0, "FreeLibrary");
  checkVersionResource(argv[1]);
  printf("plugin_host: %d checks, %d failed\n", checks, failures);
  return failures;
}
