/*
 * A host in plain C that runs no Qt application: it loads the plug-in
 * library with dlopen, as the ERP does, and calls CallProc. It exports
 * SetLibOpen and counts the calls. What it sees goes to standard output,
 * one "name=value" line each; the plug-in's own lines go to standard error.
 *
 *   no_qt_host LIBRARY DATABASE USER PASSWORD CALLS [CYCLES]
 *
 * With CYCLES (default 1), the library is first loaded, called CALLS times
 * and unloaded CYCLES - 1 times over, silently (a host that opens and
 * closes its plug-ins); then as follows.
 * After the calls it prints "loaded" and waits for a line on standard input
 * (the test looks at the database meanwhile); then it unloads the library,
 * prints "unloaded" and waits for a second line before it exits with 0.
 * It exits with 2 when the library or CallProc cannot be found.
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plugin/PluginInterface.h"

static int libOpenCalls = 0;

__attribute__((visibility("default"))) void SetLibOpen(int32_t idLibrary) {
  (void)idLibrary;
  ++libOpenCalls;
}

static void printFirebird(const char* name) {
  const char* value = getenv("FIREBIRD");
  printf("%s=%s\n", name, value ? value : "(unset)");
}

static void waitForTheTest(void) {
  char line[64];
  fflush(stdout);
  if (!fgets(line, sizeof line, stdin)) return;
}

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    fprintf(stderr, "usage: no_qt_host LIBRARY DATABASE USER PASSWORD CALLS [CYCLES]\n");
    return 2;
  }
  const int calls = atoi(argv[5]);
  const int cycles = argc == 7 ? atoi(argv[6]) : 1;
  printFirebird("firebird_before");
  for (int c = 1; c < cycles; ++c) {
    void* once = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!once) return 2;
    PvCallProcProc call = (PvCallProcProc)dlsym(once, "CallProc");
    if (!call) return 2;
    for (int i = 0; i < calls; ++i) call("Prelvanto", NULL, 40 + i, 0, argv[2], argv[3], argv[4], NULL);
    dlclose(once);
  }
  libOpenCalls = 0;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  PvCallProcProc callProc = (PvCallProcProc)dlsym(library, "CallProc");
  if (!callProc) return 2;
  for (int i = 0; i < calls; ++i) callProc("Prelvanto", NULL, 40 + i, 0, argv[2], argv[3], argv[4], NULL);
  printf("setlibopen=%d\n", libOpenCalls);
  printFirebird("firebird_after_calls");
  printf("loaded\n");
  waitForTheTest();

  dlclose(library);
  printFirebird("firebird_after_unload");
  printf("unloaded\n");
  waitForTheTest();
  return 0;
}
