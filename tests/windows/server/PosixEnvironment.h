#pragma once
// setenv() and unsetenv() of POSIX, which the shared test sources use to set
// the process's variables, over the C run-time library's _putenv_s (the
// same environment that getenv() and the Firebird client read). Included
// into every source of the Windows database suites by their build.
#include <stdlib.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }
