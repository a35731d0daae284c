/*
 * A Windows host in plain C, as the ERP loads its plug-ins: loads
 * prelvanto.dll with LoadLibrary, finds the five exports by name and by
 * ordinal, and checks the four information exports and the COM BSTRs that
 * Category and Description assign. Prints one line per failed check and a
 * summary; the exit code is the number of failures.
 *   plugin_host.exe path\to\prelvanto.dll
 */
#include <windows.h>
#include <oleauto.h>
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

/* Whether the BSTR holds exactly `expected` (its length prefix, its units
 * and the NUL after them). */
static int bstrIs(BSTR s, const wchar_t* expected) {
  const UINT n = (UINT)wcslen(expected);
  return s && SysStringLen(s) == n && SysStringByteLen(s) == n * sizeof(OLECHAR) &&
         memcmp(s, expected, n * sizeof(OLECHAR)) == 0 && s[n] == 0;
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
  printf("plugin_host: %d checks, %d failed\n", checks, failures);
  return failures;
}
